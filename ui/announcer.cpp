#include "announcer.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
const QString notificationName = QStringLiteral("announcement");

// An empty widget, read by screen readers as a notification named with its text.
class NotificationAccessible : public QAccessibleWidget {
public:
    explicit NotificationAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Notification)
    {
    }
};

QAccessibleInterface* notificationAccessible(const QString&, QObject* object)
{
    if (object && object->isWidgetType() && object->objectName() == notificationName)
        return new NotificationAccessible(static_cast<QWidget*>(object));
    return nullptr;
}
#endif

} // namespace

Announcer::Announcer(QWidget* window)
    : QObject(window)
    , window(window)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Qt's factories serve the whole program: installed once, for every
    // window, and never taken from another window's announcer.
    static const bool factoryInstalled = (QAccessible::installFactory(notificationAccessible), true);
    Q_UNUSED(factoryInstalled)
    notification = new QWidget(window);
    notification->setObjectName(notificationName);
    notification->setGeometry(0, 0, 1, 1);
    notification->hide();
#endif
}

void Announcer::announce(const QString& text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(window, text);
    QAccessible::updateAccessibility(&event);
#else
    notification->hide();
    notification->setAccessibleName(text);
    notification->show();
#endif
    emit announced(text);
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
