#include "announcer.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>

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
    // Before Qt 6.8 has announcements, the focused control takes the text as
    // its name until it loses the focus: a screen reader says a new name of
    // the focused control, even while another program floods it with events
    // (it drops those of anything else first).
    if (focus)
        focus->setAccessibleName(text);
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
    if (event->type() == QEvent::FocusOut && watched == focusAtAnnouncement) {
        watched->removeEventFilter(this);
        // Once the focus is elsewhere, where a screen reader says nothing of
        // a name change.
        const auto tellOnceTheFocusMoved = [this, control = focusAtAnnouncement] {
            if (control)
                tellNameAgain(control);
        };
        QMetaObject::invokeMethod(this, tellOnceTheFocusMoved, Qt::QueuedConnection);
        focusAtAnnouncement = nullptr;
    }
    return QObject::eventFilter(watched, event);
}

// A screen reader keeps a control's name for a while: without word of a new
// one, it would say an old line when the box takes the focus back.
void Announcer::tellNameAgain(QWidget* control)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleEvent renamed(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
#else
    // Named by its label again; Qt tells of it.
    control->setAccessibleName(QString());
#endif
}

void Announcer::presentCurrentItem(QAbstractItemView* view)
{
    if (!QAccessible::isActive() || !view->hasFocus() || !view->currentIndex().isValid())
        return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* cells = list ? list->tableInterface() : nullptr;
    QAccessibleInterface* item =
        cells ? cells->cellAt(view->currentIndex().row(), view->currentIndex().column()) : nullptr;
    if (!item)
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(list->indexOfChild(item));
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
