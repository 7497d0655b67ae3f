#include "announcer.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#endif

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Before Qt 6.8 there are no announcements, and Qt tells a new name or
// description without the text itself, which a screen reader then cannot
// say. This tells one with its text, on Qt's own connection to the
// accessibility bus (a named connection, shared with the program), as the
// accessibility bridge would: from the control's object, in the program.
void tellDescription(QWidget* control, const QString& description)
{
    QDBusConnection bridge(QStringLiteral("a11y"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    if (!bridge.isConnected() || !accessible)
        return;
    const QString objects = QStringLiteral("/org/a11y/atspi/accessible/");
    QDBusMessage changed =
        QDBusMessage::createSignal(objects + QString::number(QAccessible::uniqueId(accessible)),
                                   QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    QDBusArgument application;
    application.beginStructure();
    application << bridge.baseService() << QDBusObjectPath(objects + QStringLiteral("root"));
    application.endStructure();
    changed << QStringLiteral("accessible-description") << 0 << 0 << QVariant::fromValue(QDBusVariant(description))
            << QVariant::fromValue(application);
    bridge.send(changed);
}
#endif

} // namespace

Announcer::Announcer(QWidget* window)
    : QObject(window)
    , window(window)
{
}

void Announcer::announce(const QString& text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(window, text);
    QAccessible::updateAccessibility(&event);
#else
    // A screen reader says a new description of the focused control, even
    // while another program floods it with events (it drops those of
    // anything else first). The control's own comes back with the focus.
    if (QWidget* focus = window->focusWidget()) {
        tellDescription(focus, text);
        if (focus != describedAnew) {
            if (describedAnew)
                describedAnew->removeEventFilter(this);
            describedAnew = focus;
            focus->installEventFilter(this);
        }
    }
#endif
    emit announced(text);
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
bool Announcer::eventFilter(QObject* watched, QEvent* event)
{
    // Before Qt tells of the focus coming back, while a screen reader is
    // still elsewhere and says nothing of a description told.
    if (event->type() == QEvent::FocusIn && watched == describedAnew) {
        watched->removeEventFilter(this);
        describedAnew = nullptr;
        auto* control = static_cast<QWidget*>(watched);
        tellDescription(control, control->accessibleDescription());
    }
    return QObject::eventFilter(watched, event);
}
#endif

void Announcer::presentCurrentItem(QAbstractItemView* view)
{
    if (!QAccessible::isActive() || !view->hasFocus() || !view->currentIndex().isValid())
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(view->currentIndex().row());
    QAccessible::updateAccessibility(&focus);
}

void Announcer::presentAlert(QMessageBox& message)
{
    // Orca 48 reads an alert's text from its description alone. Orca 43 reads
    // the labels in it that label nothing, then the description too: the
    // label showing the text is made the label of the message, so that each
    // says it once.
    message.setAccessibleDescription(message.text());
    for (QLabel* label : message.findChildren<QLabel*>())
        if (label->text() == message.text())
            label->setBuddy(&message);
}
