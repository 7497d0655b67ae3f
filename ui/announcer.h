#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

class QAbstractItemView;
class QMessageBox;
class QWidget;

// What the window tells assistive technology beyond what Qt tells of its
// controls. Announcements: something the window shows without moving the
// focus, such as a judged chunk's errors and the next line, or a lesson just
// chosen; nothing of them shows on screen.
class Announcer : public QObject {
    Q_OBJECT

public:
    explicit Announcer(QWidget* window);

    void announce(const QString& text);

    // Whether a screen reader hears the focused control renamed. From Qt 6.8
    // Qt tells a new name with its text; before, it tells the control in its
    // place, which Orca cannot say. On Windows Qt's UI Automation tells a new
    // name of a combo box alone. Where it is not heard, the window announces
    // a new line itself.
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
    bool tell(const QString& text);

    QWidget* window;
#ifdef KESTROVA_ANNOUNCE_AS_DESCRIPTION
    // The control that had the focus at the last announcement, described
    // since then by what was announced, and its own description, told again
    // once it takes the focus back.
    QPointer<QWidget> describedAnew;
    QString ownDescription;
#endif
};
