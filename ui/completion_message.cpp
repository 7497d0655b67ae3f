// SPDX-License-Identifier: GPL-3.0-or-later
#include "completion_message.h"

#include "announcer.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

using namespace std::chrono_literals;

// The message's deaf moment: how long it ignores keys once it is on screen.
// A fast typist's keys come 100 to 200 ms apart and a Wubi learner commits
// with Space all the time; nobody sees a message and stops a keystroke
// already under way in less than about 300 ms. Half a second takes in a
// burst still in flight, and is shorter than it takes to read the message
// and answer it on purpose.
constexpr auto deafMoment = 500ms;

} // namespace

CompletionMessage::CompletionMessage(QWidget* window, Clock& clock)
    : QObject(window)
    , window(window)
    , deafMomentLeft(clock, deafMoment, this)
{
    setObjectName(QStringLiteral("completionMessage"));
}

void CompletionMessage::ask()
{
    QMessageBox message(QMessageBox::NoIcon, window->windowTitle(), QStringLiteral("练习完成！"), QMessageBox::Ok,
                        window);
    message.setFont(window->font());
    Announcer::presentAlert(message);
    for (QWidget* keyTarget : {static_cast<QWidget*>(&message), static_cast<QWidget*>(message.button(QMessageBox::Ok))})
        keyTarget->installEventFilter(this);
    // Deaf until the message is on screen, and for a moment from then,
    // however long the window system takes to put it there: its window is
    // watched from when it is made, as the message is shown. (Asking for
    // its window before that, with winId(), would make every control of the
    // window behind it a native window of its own.)
    coming = &message;
    onScreen = false;
    message.exec();
    coming = nullptr;
}

bool CompletionMessage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && coming && watched == coming) {
        coming->windowHandle()->installEventFilter(this);
        return false;
    }
    if (event->type() == QEvent::Expose && coming && watched == coming->windowHandle()
        && coming->windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        onScreen = true;
        deafMomentLeft.start();
        // Once the window system has finished showing it.
        QMessageBox* message = std::exchange(coming, nullptr);
        const auto tellShown = [this, message] { emit shown(message); };
        QMetaObject::invokeMethod(message, tellShown, Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return key->isAutoRepeat() || !onScreen || deafMomentLeft.isRunning();
}
