// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock.h"

// Reads the steady clock, which setting the system time leaves alone.
std::chrono::steady_clock::time_point Clock::now() const
{
    return std::chrono::steady_clock::now();
}
