#include "completion_message.h"

#include "announcer.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

using namespace std::chrono_literals;

// How long the message ignores keys once it is up. A fast typist's keys come
// 100 to 200 ms apart and a Wubi learner commits with Space all the time;
// nobody sees a message and stops a keystroke already under way in less than
// about 300 ms. Half a second takes in a burst still in flight, and is
// shorter than it takes to read the message and answer it on purpose.
constexpr auto settlingTime = 500ms;

} // namespace

CompletionMessage::CompletionMessage(QWidget* window)
    : QObject(window)
    , window(window)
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
    deafUntil = QDeadlineTimer(settlingTime);
    QTimer::singleShot(0, &message, [this, &message] { emit shown(&message); });
    message.exec();
}

bool CompletionMessage::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return key->isAutoRepeat() || !deafUntil.hasExpired();
}
