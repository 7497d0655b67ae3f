// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistic_label.h"

StatisticLabel::StatisticLabel(QWidget* window, const QString& spokenPattern)
    : QLabel(window)
    , spokenPattern(spokenPattern)
{
}

void StatisticLabel::showNumber(const QString& number)
{
    // The name first: the new text tells assistive technology of a change of
    // name too. The minutes are shown every second, and a name set again
    // would tell of a change each time.
    const QString spoken = spokenPattern.arg(number);
    if (accessibleName() != spoken)
        setAccessibleName(spoken);
    setText(number);
    resize(sizeHint());
}
