#include "input_box_guard.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace {

// Tables commit a tab or a newline along with the character when those keys
// end a code; the drill would judge them as typed characters.
QString withoutControlCharacters(QString text)
{
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return text;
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

InputBoxGuard::InputBoxGuard(QLineEdit* box)
    : QObject(box)
    , box(box)
{
    box->installEventFilter(this);
}

void InputBoxGuard::dropComposition()
{
    if (composing.isEmpty())
        return;
    dropped = composing;
    composing.clear();
    QGuiApplication::inputMethod()->reset();
    // The box still shows the composition until it is told otherwise.
    QInputMethodEvent nothingComposing;
    QCoreApplication::sendEvent(box, &nothingComposing);
}

bool InputBoxGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != box)
        return false;
    if (event->type() == QEvent::InputMethod)
        return !passInputMethodEvent(*static_cast<QInputMethodEvent*>(event));
    if (event->type() == QEvent::KeyPress)
        dropped.clear();
    if (event->type() == QEvent::FocusIn && selectsAll(static_cast<QFocusEvent*>(event)->reason())) {
        QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(box, &focusIn);
        return true;
    }
    // A click in the box makes the line edit commit the composition itself,
    // and some input methods then commit it a second time. While a code is
    // being composed the mouse has nothing to do in the box.
    return isMouseButtonEvent(event->type()) && !composing.isEmpty();
}

// Either lets the event through as it is, or sends the box the event the
// learner's composing meant and swallows the original.
bool InputBoxGuard::passInputMethodEvent(const QInputMethodEvent& event)
{
    QString commit = withoutControlCharacters(event.commitString());
    if (!dropped.isEmpty() && commit == dropped)
        commit.clear();
    if (!event.preeditString().isEmpty())
        dropped.clear();
    composing = event.preeditString();
    if (commit == event.commitString())
        return true;

    QInputMethodEvent meant(event.preeditString(), event.attributes());
    meant.setCommitString(commit, event.replacementStart(), event.replacementLength());
    QCoreApplication::sendEvent(box, &meant);
    return false;
}
