#include "line_label.h"

#include <QEvent>

LineLabel::LineLabel(QWidget* window)
    : QLabel(window)
{
}

void LineLabel::name(QWidget* box)
{
    this->box = box;
    box->installEventFilter(this);
    nameTheBox();
}

void LineLabel::showLine(const QString& line)
{
    setText(line);
    resize(sizeHint());
    // While the box has the focus, the new line is announced instead.
    if (box && !box->hasFocus())
        nameTheBox();
}

bool LineLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box && event->type() == QEvent::FocusOut)
        nameTheBox();
    return QLabel::eventFilter(watched, event);
}

void LineLabel::nameTheBox()
{
    if (box->accessibleName() != text())
        box->setAccessibleName(text());
}
