// SPDX-License-Identifier: GPL-3.0-or-later
#include "input_box_filter.h"

#include "clock.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <chrono>

namespace {

using Key = InputBoxRules::Key;

std::u16string toU16(const QString& text)
{
    return text.toStdU16String();
}

QString toQString(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

InputBoxRules::Modifiers modifiersOf(Qt::KeyboardModifiers modifiers)
{
    return {.shift = modifiers.testFlag(Qt::ShiftModifier),
            .control = modifiers.testFlag(Qt::ControlModifier),
            .alt = modifiers.testFlag(Qt::AltModifier),
            .meta = modifiers.testFlag(Qt::MetaModifier)};
}

Key keyOf(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Shift:
        return Key::Shift;
    case Qt::Key_Control:
        return Key::Control;
    case Qt::Key_Alt:
        return Key::Alt;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return Key::Meta;
    case Qt::Key_AltGr:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
        return Key::OtherModifier;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Return;
    default:
        // Undo and redo go by the platform's own key bindings, and at the press alone: the release
        // of the same key is Other.
        return key.type() == QEvent::KeyPress && (key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo))
            ? Key::UndoOrRedo
            : Key::Other;
    }
}

// A line edit selects all it holds when the focus comes by the keyboard.
bool selectsAll(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

} // namespace

InputBoxFilter::InputBoxFilter(QLineEdit* box, Clock& clock)
    : QObject(box)
    , box(box)
    , clock(clock)
{
    wakeUp.setSingleShot(true);
    // A coarse timer may fire a little early, before the wait is over.
    wakeUp.setTimerType(Qt::PreciseTimer);
    connect(&wakeUp, &QTimer::timeout, this, &InputBoxFilter::wakeIfDue);
    connect(&clock, &Clock::moved, this, &InputBoxFilter::wakeIfDue);
    // The filter is also the box's child, so it goes when the box does.
    box->installEventFilter(this);
}

void InputBoxFilter::dropComposition()
{
    carryOut(rules.compositionDropped(clock.now()));
}

void InputBoxFilter::emptyBox(bool codeGoesOn)
{
    carryOut(rules.emptyBox(codeGoesOn));
}

bool InputBoxFilter::eventFilter(QObject* watched, QEvent* event)
{
    // What sendPastTheRules() sends comes through this filter as well. Let through here, it
    // reaches the box; put to the rules again, it could be answered with yet another event.
    if (watched != box || event == ownEvent)
        return false;
    return carryOut(heard(event), event);
}

// The event in the rules' terms, and their answer (none, for an event they
// have no word for).
InputBoxRules::Actions InputBoxFilter::heard(QEvent* event)
{
    const auto now = clock.now();
    switch (event->type()) {
    case QEvent::InputMethod: {
        const auto& sent = *static_cast<QInputMethodEvent*>(event);
        // Asked only where the rules need it: on X11 it is a round trip to the server.
        const InputBoxRules::Modifiers down = rules.asksWhichModifiersAreDown()
            ? modifiersOf(QGuiApplication::queryKeyboardModifiers())
            : InputBoxRules::Modifiers{};
        return rules.inputMethodSent({toU16(sent.commitString()), toU16(sent.preeditString())}, now, down);
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& key = *static_cast<QKeyEvent*>(event);
        const auto held = modifiersOf(key.modifiers());
        return event->type() == QEvent::KeyPress ? rules.keyPressed(keyOf(key), held, now)
                                                 : rules.keyReleased(keyOf(key), held, now);
    }
    case QEvent::ContextMenu:
        return rules.contextMenu(now);
    // Qt sends FocusAboutToChange ahead of FocusOut, so the rules can hear of one departure twice.
    case QEvent::FocusAboutToChange:
    case QEvent::FocusOut:
        return rules.focusLeaving(now);
    case QEvent::FocusIn:
        return rules.focusCame(selectsAll(static_cast<QFocusEvent*>(event)->reason()), now);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return rules.mouseInTheBox(now);
    // With no actions carryOut() swallows nothing, and the event goes on to the box untouched.
    default:
        return {};
    }
}

bool InputBoxFilter::carryOut(const InputBoxRules::Actions& actions, QEvent* event)
{
    using enum InputBoxRules::Action::Kind;
    bool swallowed = false;
    // Carried out in the order the rules gave them. An event that is not swallowed reaches the box
    // only afterwards, so text put in by Land is there before the key that caused it takes effect.
    for (const InputBoxRules::Action& action : actions) {
        switch (action.kind) {
        case Swallow:
            swallowed = true;
            break;
        case LandInstead: {
            // Possible only as the answer to an input method event: the cast relies on it, and the
            // calls that pass actions alone have no such event to give.
            const auto& sent = *static_cast<QInputMethodEvent*>(event);
            // Only the committed text is exchanged; the composition, its attributes and the range
            // to be replaced stay as the input method sent them.
            QInputMethodEvent instead(sent.preeditString(), sent.attributes());
            instead.setCommitString(toQString(action.text), sent.replacementStart(), sent.replacementLength());
            sendPastTheRules(&instead);
            swallowed = true;
            break;
        }
        case Land: {
            // Its composition is empty, so the box stops showing one as the text is committed.
            QInputMethodEvent committed;
            committed.setCommitString(toQString(action.text));
            sendPastTheRules(&committed);
            break;
        }
        case ShowComposition: {
            // The text goes in as composition with nothing committed: the box shows it, but text()
            // does not hold it.
            QInputMethodEvent shown(toQString(action.text), {});
            sendPastTheRules(&shown);
            break;
        }
        case ForgetCode:
            QGuiApplication::inputMethod()->reset();
            break;
        case EmptyBox:
            // Whoever listens to the box's textChanged hears of this, unlike the case below.
            box->setText(QString());
            break;
        case EmptyBoxUnheard: {
            // The line edit's setText and clear tell the input method to
            // reset, and moving its cursor or selection makes it commit: the
            // text goes character by character, unheard (the window ignores
            // an emptied box anyway).
            const QSignalBlocker unheard(box);
            // What is left of the cursor goes first, then what is right of it: with the cursor in
            // the middle of "abcd", two backspaces and then two deletes.
            while (!box->text().isEmpty())
                box->cursorPosition() > 0 ? box->backspace() : box->del();
            break;
        }
        case FocusWithoutSelecting: {
            // Takes the place of the FocusIn that came: with this reason the line edit does not
            // select its text, and swallowing the original keeps it from getting the focus twice.
            QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
            sendPastTheRules(&focusIn);
            swallowed = true;
            break;
        }
        case WakeAt:
            // There is room for one wake-up: a later WakeAt replaces the one before.
            wakeUpAt = action.at;
            // Rounded up, since the timer counts whole milliseconds: 2.3 ms left becomes 3, where
            // 2 would wake it before the time has come.
            if (clock.movesByItself())
                wakeUp.start(std::chrono::ceil<std::chrono::milliseconds>(action.at - clock.now()));
            break;
        }
    }
    return swallowed;
}

// The rules have had their say on it.
void InputBoxFilter::sendPastTheRules(QEvent* event)
{
    // The mark holds just while sendEvent() delivers, which it does before returning. The rollback
    // puts the former value back, so a send from within another leaves the outer event marked.
    const QScopedValueRollback own(ownEvent, event);
    QCoreApplication::sendEvent(box, event);
}

void InputBoxFilter::wakeIfDue()
{
    if (!wakeUpAt)
        return;
    // Reached too early, by the timer or by a step of a clock that is moved by hand: the timer is
    // set for what is left, or the next `moved` is awaited.
    if (clock.now() < *wakeUpAt) {
        if (clock.movesByItself())
            wakeUp.start(std::chrono::ceil<std::chrono::milliseconds>(*wakeUpAt - clock.now()));
        return;
    }
    // Cleared before the rules are asked, as their answer may hold a new WakeAt; clearing it
    // afterwards would lose that one.
    wakeUpAt.reset();
    carryOut(rules.timePassed(clock.now()));
}
