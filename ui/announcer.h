// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QMessageBox;
class QWidget;
struct DisplayState;

// What the window tells assistive technology beyond what Qt tells of its
// controls, and when. The window tells it what happened; it owes the rest
// until the control at hand has finished with the learner's key or click.
//
// The line on show is the input box's accessible name: whatever a screen
// reader reads again about the box (where am I, the focus coming back) gives
// that line. It names the box rather than labelling it: Orca 48 keeps the
// text of a control's label for as long as it runs, and would say the first
// line it read each time the box comes back. A name it reads afresh.
//
// Announcements: something the window shows without moving the focus, such
// as a judged chunk's errors and the next line, or a lesson just chosen;
// nothing of them shows on screen.
class Announcer : public QObject {
    Q_OBJECT

public:
    // Tells of `box`, named after the text of `line`; `errors` is the error
    // count, said by its accessible name.
    Announcer(QWidget* window, QLineEdit* box, const QLabel* line, const QWidget* errors);

    // The drill judged the box's content: when that ended a chunk, `state`
    // holds the next line, and the error count if it changed.
    void inputJudged(const DisplayState& state);
    // A lesson was chosen, its line in `state`; `caption` is said first.
    void lessonChosen(const DisplayState& state, const QString& caption);
    // The learner is done with the lesson list: typing goes on in the box.
    void listDone();
    // A drill starts afresh with the box waiting for typing: as the window
    // opens, and after the completion message.
    void drillRestarted();

    // Whether a screen reader hears the focused control renamed. From Qt 6.8
    // Qt tells a new name with its text; before, it tells the control in its
    // place, which Orca cannot say. On Windows Qt's UI Automation tells a new
    // name of a combo box alone. Where it is not heard, the new line is
    // announced.
    static constexpr bool renamingIsHeard =
#if defined(KESTROVA_ANNOUNCE_AS_ANNOUNCEMENT) && !defined(Q_OS_WIN)
        true;
#else
        false;
#endif

    // A list view tells of its current item when that changes, not when the
    // view takes the focus: a screen reader would name the list and not the
    // item on show. Call it once the view has told of its own focus.
    static void presentCurrentItem(QAbstractItemView* view);
    // A message read as an alert, its text said once.
    static void presentAlert(QMessageBox& message);

signals:
    // Told to assistive technology just now: only when something went out.
    void announced(const QString& text);

#ifdef KESTROVA_ANNOUNCE_AS_DESCRIPTION
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
#endif

private:
    void lineShown(const DisplayState& state, const QString& heading);
    void deliverOwedLater();
    void deliverOwed();
    void nameTheBox();
    void announce(const QString& text);
    bool tell(const QString& text);

    QWidget* window;
    QLineEdit* box;
    const QLabel* line;
    const QWidget* errors;

    // Owed once the control at hand has finished with the learner's key or
    // click, in this order: the focus back in the box, the announcements, and
    // the box named after the line on show.
    bool focusOwed = false;
    QStringList announcementsOwed;
    bool deliveryQueued = false;

#ifdef KESTROVA_ANNOUNCE_AS_DESCRIPTION
    // The control that had the focus at the last announcement, described
    // since then by what was announced, and its own description, told again
    // once it takes the focus back.
    QPointer<QWidget> describedAnew;
    QString ownDescription;
#endif
};
