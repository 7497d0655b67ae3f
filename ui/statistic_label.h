// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// One of the numbers on the right, sized to its text. A screen reader reads
// it by a name that says what it counts ("错字数 3"): the caption beside it is
// a label of its own.
class StatisticLabel : public QLabel {
    Q_OBJECT

public:
    // `spokenPattern` is the name, "%1" standing for the number.
    StatisticLabel(QWidget* window, const QString& spokenPattern);

    void showNumber(const QString& number);

private:
    const QString spokenPattern;
};
