// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <chrono>

// The time that the window's short waits read: the input box's moment after a
// code ends, and the completion message's deaf moment. The program's clock
// is the system's steady one and moves by itself; a test's moves when the
// test says, so that an event lands exactly before or after the end of a wait.
class Clock : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual std::chrono::steady_clock::time_point now() const;
    // Whether time passes on its own, or only as `moved` tells.
    virtual bool movesByItself() const { return true; }

signals:
    // Time has passed on a clock that does not move by itself.
    void moved();
};
