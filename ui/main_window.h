// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice_drill.h"

#include <QWidget>

class Announcer;
class Clock;
class CompletionMessage;
class InputBoxFilter;
class LessonList;
class LineLabel;
class QLineEdit;
class QTimer;
class StatisticLabel;
struct DisplayState;

// The program's only window. It wires the learner's events to the drill, one
// operation each, and applies the DisplayState that comes back. What each
// control does beyond that is the control's own: the input box's filter, the
// lesson list, the statistics, the completion message, and what is told to
// assistive technology, and when (the announcer).
class Formmain : public QWidget {
    Q_OBJECT

public:
    // `clock` is what the window's short waits read: the system's, unless a
    // test brings its own.
    explicit Formmain(Clock* clock = nullptr);

private:
    // Where the window is with its drill.
    enum class Phase {
        // The learner types the drill's lines.
        typing,
        // From the check that finishes the drill until the learner's OK
        // brings the default drill back: whatever lands in the box belongs
        // to no drill, a lesson chosen starts nothing, and the box takes no
        // typing.
        awaitingOk,
    };

    void inputtextChanged(const QString& content);
    void List1SelectionChanged(int row);
    void Timer1Tick();
    void completeDrill();

    void apply(const DisplayState& state);
    void emptyInput();

    PracticeDrill drill;
    Phase phase = Phase::typing;
    Clock* clock;

    LineLabel* text;
    QLineEdit* inputtext;
    InputBoxFilter* inputFilter;
    StatisticLabel* texterror;
    StatisticLabel* inputsd;
    LessonList* List1;
    StatisticLabel* totletime;
    QTimer* Timer1;
    CompletionMessage* completionMessage;
    Announcer* announcer;
};
