// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "countdown.h"

#include <QObject>

class Clock;
class QMessageBox;
class QWidget;

// The message that a drill is finished, modal over the window until the
// learner answers it. Keys that were already on their way when it came on
// screen do not answer it.
class CompletionMessage : public QObject {
    Q_OBJECT

public:
    CompletionMessage(QWidget* window, Clock& clock);

    // Shows the message and returns once the learner has answered it.
    void ask();

signals:
    // The message is on screen, waiting for its answer.
    void shown(QMessageBox* message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window;
    // The message waiting for its answer, until it is on screen.
    QMessageBox* coming = nullptr;
    bool onScreen = false;
    // Runs through the message's deaf moment, from when it is on screen.
    Countdown deafMomentLeft;
};
