// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_label.h"

// Shows a line of text and resizes itself to fit.
LineLabel::LineLabel(QWidget* window)
    : QLabel(window)
{
}

void LineLabel::showLine(const QString& line)
{
    setText(line);
    resize(sizeHint());
}
