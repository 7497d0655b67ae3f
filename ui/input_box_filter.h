// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "input_box_rules.h"

#include <QObject>
#include <QTimer>

#include <optional>

class Clock;
class QLineEdit;

// Holds the input box to its rules (`InputBoxRules`): it tells them of each
// event that reaches the box, in their terms, and carries out what they
// answer, in order; it wakes them when they ask, on the window's clock.
class InputBoxFilter : public QObject {
    Q_OBJECT

public:
    InputBoxFilter(QLineEdit* box, Clock& clock);

    // Ends the code on show, if any, in the box and in the input method
    // alike, without landing it.
    void dropComposition();
    // Empties the box, as `InputBoxRules::emptyBox` says.
    void emptyBox(bool codeGoesOn);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InputBoxRules::Actions heard(QEvent* event);
    // Whether the event at hand is swallowed.
    bool carryOut(const InputBoxRules::Actions& actions, QEvent* event = nullptr);
    void sendPastTheRules(QEvent* event);
    void wakeIfDue();

    QLineEdit* box;
    Clock& clock;
    InputBoxRules rules;
    // An event the filter sends the box itself, at the rules' word.
    QEvent* ownEvent = nullptr;
    std::optional<InputBoxRules::Time> wakeUpAt;
    QTimer wakeUp;
};
