// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// The line to type, one line high and as wide as its text. Assistive
// technology hears it as the input box's name (the announcer's).
class LineLabel : public QLabel {
    Q_OBJECT

public:
    explicit LineLabel(QWidget* window);

    void showLine(const QString& line);
};
