/*
 * Text shown here becomes the box's accessible name, at once or at a later nameTheBox().
 */
#include "line_label.h"

LineLabel::LineLabel(QWidget* window)
    : QLabel(window)
{
}

void LineLabel::name(QWidget* box)
{
    this->box = box;
    nameTheBox();
}

void LineLabel::showLine(const QString& line)
{
    setText(line);
    resize(sizeHint());
    if (box && !box->hasFocus())
        nameTheBox();
}

void LineLabel::nameTheBox()
{
    // Needs name() to have run: box is null before it.
    if (box->accessibleName() != text())
        box->setAccessibleName(text());
}
