#include "announcer.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>

namespace {

// Tells an event of `control` on Qt's own connection to the accessibility bus
// (a named connection, shared with the program), as Qt's accessibility bridge
// would: from the control's object, in the program. For what Qt cannot tell.
void tellOnTheBus(QWidget* control, const QString& event, const QString& kind, const QString& text)
{
    QDBusConnection bridge(QStringLiteral("a11y"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    if (!bridge.isConnected() || !accessible)
        return;
    const QString objects = QStringLiteral("/org/a11y/atspi/accessible/");
    QDBusMessage told = QDBusMessage::createSignal(objects + QString::number(QAccessible::uniqueId(accessible)),
                                                   QStringLiteral("org.a11y.atspi.Event.Object"), event);
    QDBusArgument application;
    application.beginStructure();
    application << bridge.baseService() << QDBusObjectPath(objects + QStringLiteral("root"));
    application.endStructure();
    told << kind << 0 << 0 << QVariant::fromValue(QDBusVariant(text)) << QVariant::fromValue(application);
    bridge.send(told);
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Before Qt 6.8 there are no announcements, and Qt tells a new name or
// description without the text itself, which a screen reader then cannot say.
void tellDescription(QWidget* control, const QString& description)
{
    tellOnTheBus(control, QStringLiteral("PropertyChange"), QStringLiteral("accessible-description"), description);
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
    QWidget* focus = window->focusWidget();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(window, text);
    QAccessible::updateAccessibility(&event);
#else
    // A screen reader says a new description of the focused control, even
    // while another program floods it with events (it drops those of
    // anything else first). The control's own comes back with the focus.
    if (focus)
        tellDescription(focus, text);
#endif
    if (focus && focus != focusAtAnnouncement) {
        if (focusAtAnnouncement)
            focusAtAnnouncement->removeEventFilter(this);
        focusAtAnnouncement = focus;
        focus->installEventFilter(this);
    }
    emit announced(text);
}

bool Announcer::eventFilter(QObject* watched, QEvent* event)
{
    // Before Qt tells of the focus coming back, while a screen reader is still
    // elsewhere and says nothing of a name or description told.
    if (event->type() == QEvent::FocusIn && watched == focusAtAnnouncement) {
        watched->removeEventFilter(this);
        focusAtAnnouncement = nullptr;
        tellNameAgain(static_cast<QWidget*>(watched));
    }
    return QObject::eventFilter(watched, event);
}

// A screen reader keeps what it read of a control for a while: without word
// of a change, it would say an old line when the box takes the focus back.
void Announcer::tellNameAgain(QWidget* control)
{
    QAccessibleEvent renamed(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    tellDescription(control, control->accessibleDescription());
#else
    // The name comes from the line's label, and Orca 48 keeps a label's text
    // until something of the control changes other than its name: its
    // attributes, as far as Orca knows, which it reads again.
    tellOnTheBus(control, QStringLiteral("AttributesChanged"), QString(), QString());
#endif
}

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
