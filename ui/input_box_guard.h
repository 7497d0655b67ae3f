#pragma once

#include <QObject>
#include <QString>

class QInputMethodEvent;
class QLineEdit;

// Keeps the input box's content to what the learner typed there. An input
// method's composition lands once, with no control characters; one dropped
// by the window never lands; and coming back to the box by Tab selects
// nothing, so the next character cannot replace what is typed already.
class InputBoxGuard : public QObject {
    Q_OBJECT

public:
    explicit InputBoxGuard(QLineEdit* box);

    // Ends the composition on show, if any, without landing it in the box.
    void dropComposition();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool passInputMethodEvent(const QInputMethodEvent& event);

    QLineEdit* box;
    // The input method's composition on show in the box: not yet text.
    QString composing;
    // A composition the window dropped. Input methods may still commit it,
    // once or twice and a moment later, until anything new is composed or typed.
    QString dropped;
};
