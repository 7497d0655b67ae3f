#pragma once

#include "practice_drill.h"

#include <QStringList>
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
// control does beyond that is the control's own: the input box's guard, the
// lesson list, the statistics, the completion message, and what is told to
// assistive technology (the announcer).
class Formmain : public QWidget {
    Q_OBJECT

public:
    // `clock` is what the window's short waits read: the system's, unless a
    // test brings its own.
    explicit Formmain(Clock* clock = nullptr);

private:
    void inputtextChanged(const QString& content);
    void List1SelectionChanged(int row);
    void Timer1Tick();
    void completeDrill();

    void apply(const DisplayState& state);
    void announce(const DisplayState& state, const QString& heading = {});
    void returnToBox();
    void settleLater();
    void settle();
    void emptyInput();

    PracticeDrill drill;
    Clock* clock;

    // Owed once the control at hand has finished with the learner's key or
    // click, in this order: the focus back in the box, the announcements, and
    // the box named after the line on show.
    bool focusOwed = false;
    QStringList announcementsOwed;
    bool settling = false;

    LineLabel* text;
    QLineEdit* inputtext;
    InputBoxFilter* inputGuard;
    StatisticLabel* texterror;
    StatisticLabel* inputsd;
    LessonList* List1;
    StatisticLabel* totletime;
    QTimer* Timer1;
    CompletionMessage* completionMessage;
    Announcer* announcer;
};
