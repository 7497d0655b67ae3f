#include "input_box_guard.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

using namespace std::chrono_literals;

// Long enough for a key that the input method passes on right as it gives a
// code up to reach the box; short enough that nobody sees the wait.
constexpr auto cutGrace = 150ms;

// Tables commit a tab or a newline along with the character when those keys
// end a code; the drill would judge them as typed characters.
QString withoutControlCharacters(QString text)
{
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return text;
}

// What an input method shows while a code is typed, where it shows the keys
// themselves: no character yet.
bool isCodeLetters(const QString& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); });
}

bool isModifierAlone(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

// The modifiers that make a chord with a key; Caps Lock is a mode, not one.
constexpr Qt::KeyboardModifiers chordModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

Qt::KeyboardModifiers modifierOf(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return Qt::MetaModifier;
    default:
        return {};
    }
}

// The modifiers still down once a modifier's own key is released. Window
// systems tell a key's event with the modifiers as they were before it.
Qt::KeyboardModifiers heldAfterRelease(const QKeyEvent& release)
{
    return release.modifiers() & chordModifiers & ~modifierOf(release.key());
}

bool isMouseButtonEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick
        || type == QEvent::MouseMove;
}

// A line edit selects all it holds when the focus comes by the keyboard.
bool selectsAll(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

} // namespace

InputBoxGuard::InputBoxGuard(QLineEdit* box, Clock& clock)
    : QObject(box)
    , box(box)
    , codeEnding(clock, cutGrace, this)
{
    connect(&codeEnding, &Countdown::ended, this, &InputBoxGuard::landHeldCode);
    box->installEventFilter(this);
}

void InputBoxGuard::dropComposition()
{
    endCode();
    forgetOwed = false;
    QGuiApplication::inputMethod()->reset();
}

void InputBoxGuard::emptyBox(bool codeGoesOn)
{
    if (codeGoesOn && !composing.isEmpty()) {
        // The line edit's setText and clear tell the input method to reset,
        // and moving its cursor or selection makes it commit: the text goes
        // character by character, unheard (the window ignores an emptied
        // box anyway).
        {
            const QSignalBlocker unheard(box);
            while (!box->text().isEmpty())
                box->cursorPosition() > 0 ? box->backspace() : box->del();
        }
        // The composition shown again where the text now ends.
        QInputMethodEvent again(composing, {});
        QCoreApplication::sendEvent(box, &again);
        judgedTextUndoable = true;
        return;
    }
    judgedTextUndoable = false;
    box->setText(QString());
}

// The code on show ends without landing, in the box: its letters held back
// are dropped, its composition cut.
void InputBoxGuard::endCode()
{
    codeEnding.stop();
    dropHeldCode();
    if (!composing.isEmpty())
        cutComposition();
}

// The composition on show can no longer become what the learner meant. The
// box shows it until it is told otherwise.
void InputBoxGuard::cutComposition()
{
    dropped = composing;
    composing.clear();
    keyPassedOnWhileComposing = false;
    QInputMethodEvent nothingComposing;
    QCoreApplication::sendEvent(box, &nothingComposing);
}

// A code is on show while it composes, and for a moment after the input
// method hides it or gives it up.
bool InputBoxGuard::codeOnShow()
{
    return !composing.isEmpty() || codeEnding.isRunning();
}

void InputBoxGuard::landHeldCode()
{
    codeEnding.stop();
    if (heldCode.isEmpty())
        return;
    QInputMethodEvent committed;
    committed.setCommitString(std::exchange(heldCode, QString()));
    // Past the guard: it has let these letters through already.
    const QScopedValueRollback landing(landingHeldCode, true);
    QCoreApplication::sendEvent(box, &committed);
}

void InputBoxGuard::dropHeldCode()
{
    if (!heldCode.isEmpty())
        dropped = std::exchange(heldCode, QString());
}

bool InputBoxGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != box)
        return false;
    switch (event->type()) {
    case QEvent::InputMethod:
        return !landingHeldCode && !passInputMethodEvent(*static_cast<QInputMethodEvent*>(event));
    case QEvent::KeyPress: {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (judgedTextUndoable && (key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo)))
            return true;
        // Return means nothing to the box, and a line edit would ask the
        // input method to commit on it, which makes IBus reset: the code the
        // learner's next keys, already on their way to it, begin would go.
        return !passKey(key) || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    }
    case QEvent::ContextMenu:
        // Its Undo would bring judged text back.
        return judgedTextUndoable;
    case QEvent::KeyRelease: {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (forgetOwed && isModifierAlone(key) && !heldAfterRelease(key)) {
            forgetOwed = false;
            QGuiApplication::inputMethod()->reset();
        }
        return false;
    }
    case QEvent::FocusAboutToChange:
    case QEvent::FocusOut:
        // An input method may keep the code through the focus going and
        // coming back (IBus's table, when the window is left for a moment).
        if (codeOnShow() || forgetOwed)
            dropComposition();
        return false;
    case QEvent::FocusIn:
        if (selectsAll(static_cast<QFocusEvent*>(event)->reason())) {
            QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(box, &focusIn);
            return true;
        }
        return false;
    default:
        // A click in the box makes the line edit commit the composition itself,
        // and some input methods then commit it a second time.
        return isMouseButtonEvent(event->type()) && !composing.isEmpty();
    }
}

// A key that reaches the box while a code composes, or right as the input
// method gives the code up, is one the input method did not want: moving the
// cursor, selecting or leaving the box would make the box commit the
// composition itself, or move where it lands. It does nothing.
bool InputBoxGuard::passKey(const QKeyEvent& key)
{
    // A modifier alone types and cuts nothing.
    const bool modifierAlone = isModifierAlone(key);
    if (codeOnShow()) {
        // Shift alone is the learner's own key, not a cut's: Return's
        // letters after it are still the learner's choice.
        if (key.key() != Qt::Key_Shift)
            keyPassedOnWhileComposing = true;
        if (modifierAlone) {
            // Ctrl, Alt or the logo key right after the code's letters is the
            // input method's hot key that committed them (fcitx5 switched off
            // with Ctrl+Space on Wayland commits them before the Ctrl it
            // passed on reaches the box). Shift is the learner's next key:
            // Return's letters stay.
            if (modifierOf(key.key()) & ~Qt::ShiftModifier)
                dropHeldCode();
            return false;
        }
        // The input method may still hold the code, on show or hidden (IBus's
        // table): the learner's next code would add to it. It is forgotten
        // in both, and the next code starts afresh.
        endCode();
        forgetCodeOnceModifiersAreUp(key.modifiers());
        return false;
    }
    if (!modifierAlone)
        dropped.clear();
    return true;
}

// Told while a modifier is still down, an input method may take the
// modifier's release for a key of its own (IBus's table switches to Latin
// letters on a Shift released with no key of its own in between).
void InputBoxGuard::forgetCodeOnceModifiersAreUp(Qt::KeyboardModifiers held)
{
    forgetOwed = held & chordModifiers;
    if (!forgetOwed)
        QGuiApplication::inputMethod()->reset();
}

// Either lets the event through as it is, or sends the box the event the
// learner's composing meant and swallows the original.
bool InputBoxGuard::passInputMethodEvent(const QInputMethodEvent& event)
{
    // The learner types on with every modifier up, though the box never
    // heard the last of them go (the input method took its release): the
    // code to forget is long gone, and a reset now would cut the new one.
    if (forgetOwed && (!event.preeditString().isEmpty() || !event.commitString().isEmpty())
        && !(QGuiApplication::queryKeyboardModifiers() & chordModifiers))
        forgetOwed = false;
    QString commit = withoutControlCharacters(event.commitString());
    if (!dropped.isEmpty() && commit == dropped)
        commit.clear();
    const QString& preedit = event.preeditString();
    const bool endsACodeOnShow = codeOnShow();
    // The input method goes on after the letters it committed: they were the
    // learner's own choice.
    if (!commit.isEmpty() || !preedit.isEmpty())
        landHeldCode();
    if (!commit.isEmpty() && isCodeLetters(commit) && endsACodeOnShow) {
        // The code's letters land only as the learner's choice: nothing may
        // cut the code short. (With no code on show, letters are typed as
        // they stand, by an input method in its Latin mode.)
        if (keyPassedOnWhileComposing) {
            dropped = commit;
            commit.clear();
        } else if (preedit.isEmpty()) {
            heldCode = commit;
            codeEnding.start();
            commit.clear();
        }
    } else if (!composing.isEmpty() && preedit.isEmpty() && commit.isEmpty()) {
        // The code is gone from the box with nothing committed: given up, or
        // only hidden while the input method still holds it (IBus's table).
        codeEnding.start();
    }
    if (!preedit.isEmpty())
        dropped.clear();
    if (!preedit.isEmpty() && preedit != composing)
        keyPassedOnWhileComposing = false;
    composing = preedit;
    if (commit == event.commitString())
        return true;

    QInputMethodEvent meant(preedit, event.attributes());
    meant.setCommitString(commit, event.replacementStart(), event.replacementLength());
    QCoreApplication::sendEvent(box, &meant);
    return false;
}
