// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clock.h"

#include <chrono>

// A clock that moves only when the test says: an event can land exactly
// before or after the end of any of the window's short waits, with no real
// waiting.
class TestClock : public Clock {
public:
    std::chrono::steady_clock::time_point now() const override { return current; }
    bool movesByItself() const override { return false; }

    void advance(std::chrono::milliseconds by)
    {
        current += by;
        emit moved();
    }

private:
    std::chrono::steady_clock::time_point current;
};
