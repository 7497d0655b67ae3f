// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson_list.h"

#include "announcer.h"
#include "lesson_catalogue.h"
#include "lesson_list_accessible.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace {

bool endsAClick(const QEvent* event)
{
    return event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick;
}

} // namespace

LessonList::LessonList(QWidget* window, const QRect& geometry)
    : QListWidget(window)
{
    LessonListAccessible::installFactory();
    setGeometry(geometry);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Reached with Tab only: a click picks a lesson without taking the focus
    // from the box, so a composition there is not committed by the click.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("课程选择"));
    // Each caption is exactly one visible line high, whatever face draws it:
    // no bottom row cut off, and no top of the next caption peeping in.
    const QSize captionLine(1, contentsRect().height());
    for (const Lesson& lesson : LessonCatalogue::lessons())
        (new QListWidgetItem(QString::fromStdU16String(std::u16string(lesson.caption)), this))
            ->setSizeHint(captionLine);
    // The caption on show is the current item, though nothing is selected: a
    // screen reader coming to the list by Tab finds an item to read.
    setCurrentRow(0, QItemSelectionModel::NoUpdate);
    verticalScrollBar()->installEventFilter(this);
    connect(this, &QListWidget::itemSelectionChanged, this, &LessonList::choose);
}

void LessonList::choose()
{
    emit finished();
    const QList<QListWidgetItem*> selected = selectedItems();
    emit lessonChosen(selected.isEmpty() ? -1 : row(selected.first()));
}

void LessonList::keyPressEvent(QKeyEvent* event)
{
    // A key that types reached the list behind the input method's back:
    // sending the focus to the box would leave the rest of its code to
    // compose a different character there. It does nothing.
    if (!event->text().isEmpty() && event->text().front().isPrint())
        return;
    // From no selection the first arrow step starts the caption on show: at
    // start, the first lesson.
    if ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) && selectedItems().isEmpty()) {
        setCurrentRow(indexAt(QPoint(0, 0)).row());
        return;
    }
    emit finished();
    QListWidget::keyPressEvent(event);
}

// No input method composes in a list, but one may still commit there what it
// composed in the box: the list would search its captions for it.
void LessonList::inputMethodEvent(QInputMethodEvent*)
{
}

void LessonList::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    // Once the view has told of its own focus.
    const auto presentCaptionOnShow = [this] { Announcer::presentCurrentItem(this); };
    QMetaObject::invokeMethod(this, presentCaptionOnShow, Qt::QueuedConnection);
}

bool LessonList::viewportEvent(QEvent* event)
{
    const bool handled = QListWidget::viewportEvent(event);
    if (endsAClick(event))
        emit finished();
    return handled;
}

bool LessonList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar() && endsAClick(event))
        emit finished();
    return QListWidget::eventFilter(watched, event);
}
