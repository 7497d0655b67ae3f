// SPDX-License-Identifier: GPL-3.0-or-later
#include "countdown.h"

// Keeps a wait as a deadline in `endsAt`, ended by the timer, by the clock's `moved` or by
// isRunning() finding it past, whichever comes first.
Countdown::Countdown(Clock& clock, std::chrono::milliseconds length, QObject* parent)
    : QObject(parent)
    , clock(clock)
    , length(length)
{
    timer.setSingleShot(true);
    // A coarse timer may fire a little early, before the wait is over.
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &Countdown::end);
    connect(&clock, &Clock::moved, this, &Countdown::endIfDue);
}

void Countdown::start()
{
    endsAt = clock.now() + length;
    if (clock.movesByItself())
        timer.start(length);
}

void Countdown::stop()
{
    endsAt.reset();
    timer.stop();
}

bool Countdown::isRunning()
{
    endIfDue();
    return endsAt.has_value();
}

void Countdown::endIfDue()
{
    if (endsAt && clock.now() >= *endsAt)
        end();
}

void Countdown::end()
{
    if (!endsAt)
        return;
    // Stopped before the signal goes out, so a slot on `ended` finds it idle and can start it
    // again.
    stop();
    emit ended();
}
