#pragma once

#include "countdown.h"

#include <QObject>
#include <QString>

class Clock;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

// Keeps the input box's content to what the learner typed there.
//
// While a code is composing, the input method alone ends it: keys it passes
// on to the box and clicks in the box do nothing, so nothing in the box can
// commit the composition a second time or move where it lands. Whatever cuts
// the code short (the focus leaving the box, a key, the input method switched
// off) leaves the character committed once, or nothing: the code's own letters
// land only as the learner's choice (Return, with most tables). The input
// method is told to forget a code the box cut short, so that the learner's
// next code starts afresh in both.
//
// Besides, a composition lands with no control characters; one dropped by
// the window never lands; and coming back to the box by Tab selects nothing,
// so the next character cannot replace what is typed already.
class InputBoxGuard : public QObject {
    Q_OBJECT

public:
    InputBoxGuard(QLineEdit* box, Clock& clock);

    // Ends the code on show, if any, in the box and in the input method
    // alike, without landing it.
    void dropComposition();
    // Empties the box, leaving no undo step behind: undoing would type a
    // judged chunk again into the next line. With `codeGoesOn`, a code
    // composing goes on: told to forget it, the input method would drop the
    // next line's first code, begun by the key that committed this line's
    // last character. Then the emptied text is an undo step, which
    // nothing may undo until the box is next emptied.
    void emptyBox(bool codeGoesOn);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool passInputMethodEvent(const QInputMethodEvent& event);
    bool passKey(const QKeyEvent& key);
    void forgetCodeOnceModifiersAreUp(Qt::KeyboardModifiers held);
    bool codeOnShow();
    void endCode();
    void cutComposition();
    void landHeldCode();
    void dropHeldCode();

    QLineEdit* box;
    // The input method's composition on show in the box: not yet text.
    QString composing;
    // The input method passed a key on to the box while the code was on show.
    bool keyPassedOnWhileComposing = false;
    // A composition the window or a cut dropped. Input methods may still
    // commit it, once or twice and a moment later, until anything new is
    // composed or typed.
    QString dropped;
    // The code's letters, committed to end the composition on show: held back
    // for a moment, since an input method commits them so when a key or a
    // focus change cuts the code short, and that cut reaches the box only
    // after them.
    QString heldCode;
    // Runs for a moment after a code ended with no character: a key passed on
    // meanwhile still belongs to the code. Then the held letters land.
    Countdown codeEnding;
    // The input method is to forget its code once every modifier held with
    // the key that cut it is released, in whatever order: told while one is
    // still down, it may take that one's release for a key of its own.
    bool forgetOwed = false;
    bool landingHeldCode = false;
    // The box's undo history holds text already judged.
    bool judgedTextUndoable = false;
};
