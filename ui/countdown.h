// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clock.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

// A wait of a fixed length on the window's clock. It ends when its time is
// up: when the event loop gets there, or when it is asked about first, so
// that whatever the end does has happened before anything that comes later.
class Countdown : public QObject {
    Q_OBJECT

public:
    Countdown(Clock& clock, std::chrono::milliseconds length, QObject* parent);

    void start();
    // Stops it without ending it.
    void stop();
    // Ends it first if its time is up.
    bool isRunning();

signals:
    void ended();

private:
    void endIfDue();
    void end();

    Clock& clock;
    const std::chrono::milliseconds length;
    std::optional<std::chrono::steady_clock::time_point> endsAt;
    QTimer timer;
};
