#pragma once

#include <QDeadlineTimer>
#include <QObject>

class QMessageBox;
class QWidget;

// The message that a drill is finished, modal over the window until the
// learner answers it. Keys that were already on their way when it came up do
// not answer it.
class CompletionMessage : public QObject {
    Q_OBJECT

public:
    explicit CompletionMessage(QWidget* window);

    // Shows the message and returns once the learner has answered it.
    void ask();

signals:
    // The message is on show, waiting for its answer.
    void shown(QMessageBox* message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window;
    QDeadlineTimer deafUntil;
};
