// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

// The one-line list of lessons, reached with Tab only. It is only where a
// lesson is picked: after a key or a click there, typing goes on in the input
// box, even when the list moved nowhere. Keys that type do nothing in it.
class LessonList : public QListWidget {
    Q_OBJECT

public:
    LessonList(QWidget* window, const QRect& geometry);

signals:
    // The learner is done with the list. When a lesson is chosen it comes
    // first, so that the focus is back in the box before the lesson is
    // announced.
    void finished();
    // The selection changed: the row chosen, or -1 with nothing selected.
    void lessonChosen(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose();
};
