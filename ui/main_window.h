#pragma once

#include "practice_drill.h"

#include <QWidget>

class Announcer;
class CompletionMessage;
class InputBoxGuard;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
struct DisplayState;

// The program's only window. Each handler forwards one event to the drill and
// applies the DisplayState that comes back.
class Formmain : public QWidget {
    Q_OBJECT

public:
    explicit Formmain(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void inputtextChanged(const QString& content);
    void List1SelectionChanged();
    void Timer1Tick();
    void announceCompletion();

    void apply(const DisplayState& state);
    void announce(const DisplayState& state, const QString& heading = {});
    void returnFocusToInput();
    void reportCurrentLesson();
    void emptyInput();
    bool listTakes(QEvent* event);

    PracticeDrill drill;

    QLabel* text;
    QLineEdit* inputtext;
    InputBoxGuard* inputGuard;
    QLabel* texterror;
    QLabel* inputsd;
    QListWidget* List1;
    QLabel* totletime;
    QTimer* Timer1;
    CompletionMessage* completionMessage;
    Announcer* announcer;
    // From the check that finished the drill until the learner's OK.
    bool completionOwed = false;
};
