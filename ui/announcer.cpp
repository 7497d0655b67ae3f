// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcer.h"

#include "display_state.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

#include <utility>

#ifdef KESTROVA_ANNOUNCE_AS_DESCRIPTION
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#endif

#ifdef KESTROVA_ANNOUNCE_AS_DESCRIPTION
namespace {

// Gives `control` a new description, as a screen reader hears it.
void describe(QWidget* control, const QString& description)
{
    // Qt tells a new description without the text itself, which a screen
    // reader then cannot say. It is told here with its text, on Qt's own
    // connection to the accessibility bus (a named connection, shared with
    // the program), as the accessibility bridge would: from the control's
    // object, in the program.
    QDBusConnection bridge(QStringLiteral("a11y"));
    if (bridge.isConnected()) {
        const QString objects = QStringLiteral("/org/a11y/atspi/accessible/");
        const QAccessible::Id id = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(control));
        const QString path = objects + QString::number(id);
        const QString events = QStringLiteral("org.a11y.atspi.Event.Object");
        QDBusMessage changed = QDBusMessage::createSignal(path, events, QStringLiteral("PropertyChange"));
        QDBusArgument application;
        application.beginStructure();
        application << bridge.baseService() << QDBusObjectPath(objects + QStringLiteral("root"));
        application.endStructure();
        changed << QStringLiteral("accessible-description") << 0 << 0 << QVariant::fromValue(QDBusVariant(description))
                << QVariant::fromValue(application);
        bridge.send(changed);
        return;
    }
    // Where Qt's connection is not to be had, Qt tells it, as best it can.
    control->setAccessibleDescription(description);
}

} // namespace
#endif

Announcer::Announcer(QWidget* window, QLineEdit* box, const QLabel* line, const QWidget* errors)
    : QObject(window)
    , window(window)
    , box(box)
    , line(line)
    , errors(errors)
{
}

void Announcer::inputJudged(const DisplayState& state)
{
    lineShown(state, {});
}

void Announcer::lessonChosen(const DisplayState& state, const QString& caption)
{
    lineShown(state, caption);
}

void Announcer::listDone()
{
    focusOwed = true;
    deliverOwedLater();
}

void Announcer::drillRestarted()
{
    // Said as the box takes the keyboard, or, if it never lost it, as its new name.
    nameTheBox();
    focusOwed = true;
    deliverOwed();
}

// What a learner who cannot see the line needs to hear once it changes: a
// heading such as the lesson's caption, the error count if a check changed
// it, then the new line. The line is the box's name: a screen reader says it
// as the box takes the focus back (after a lesson chosen in the list, before
// the caption), and where it hears the box renamed, as the box keeping the
// focus is renamed once the rest is said. Elsewhere it is announced.
void Announcer::lineShown(const DisplayState& state, const QString& heading)
{
    if (!state.line)
        return;
    // A screen reader says a new name of the focused control at once: a box
    // with the focus is renamed once what comes before the line is said.
    if (!box->hasFocus())
        nameTheBox();
    if (state.line->empty())
        return;
    QStringList parts;
    if (!heading.isEmpty())
        parts << heading;
    if (state.errors)
        parts << errors->accessibleName();
    if (!renamingIsHeard && box->hasFocus())
        parts << line->text();
    if (!parts.isEmpty())
        announcementsOwed << parts.join(QStringLiteral("。"));
    deliverOwedLater();
}

// Once the control at hand has finished with the key or click: a focus
// change made in the middle of it leaves a screen reader on the list, and an
// announcement made before the focus moves is cut short by the focus. The
// box is named after the line last, so that the line is said after what
// comes before it.
void Announcer::deliverOwedLater()
{
    if (!std::exchange(deliveryQueued, true))
        QMetaObject::invokeMethod(this, &Announcer::deliverOwed, Qt::QueuedConnection);
}

void Announcer::deliverOwed()
{
    deliveryQueued = false;
    if (std::exchange(focusOwed, false))
        box->setFocus();
    for (const QString& announcement : std::exchange(announcementsOwed, {}))
        announce(announcement);
    nameTheBox();
}

void Announcer::nameTheBox()
{
    if (box->accessibleName() != line->text())
        box->setAccessibleName(line->text());
}

void Announcer::announce(const QString& text)
{
    if (tell(text))
        emit announced(text);
}

// Whether the announcement went out: only to assistive technology that listens.
bool Announcer::tell(const QString& text)
{
    if (!QAccessible::isActive())
        return false;
#if defined(KESTROVA_ANNOUNCE_AS_ANNOUNCEMENT)
    QAccessibleAnnouncementEvent event(window, text);
    QAccessible::updateAccessibility(&event);
    return true;
#elif defined(KESTROVA_ANNOUNCE_AS_NOTIFICATION)
    // Before Qt 6.8 on Windows: Qt raises a string value changed as a UI
    // Automation notification, which screen readers say.
    QAccessibleValueChangeEvent event(window, text);
    QAccessible::updateAccessibility(&event);
    return true;
#else
    // Before Qt 6.8 there are no announcements. A screen reader says a new
    // description of the focused control, even while another program floods
    // it with events (it drops those of anything else first). The control's
    // own comes back with the focus.
    QWidget* focus = window->focusWidget();
    if (!focus)
        return false;
    if (focus != describedAnew) {
        if (describedAnew) {
            describedAnew->removeEventFilter(this);
            describe(describedAnew, ownDescription);
        }
        describedAnew = focus;
        ownDescription = focus->accessibleDescription();
        focus->installEventFilter(this);
    }
    describe(focus, text);
    return true;
#endif
}

#ifdef KESTROVA_ANNOUNCE_AS_DESCRIPTION
bool Announcer::eventFilter(QObject* watched, QEvent* event)
{
    // Before Qt tells of the focus coming back, while a screen reader is
    // still elsewhere and says nothing of a description told.
    if (event->type() == QEvent::FocusIn && watched == describedAnew) {
        watched->removeEventFilter(this);
        describe(std::exchange(describedAnew, nullptr), ownDescription);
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
