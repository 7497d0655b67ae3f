// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

// One keyboard chart, painted from the list of its shapes that the chart
// generator wrote, compiled into the program: vector shapes, as sharp as the
// text around them at any pixel density. Its size is the list's own. The
// list is read where it lies at each paint and nothing of it is kept, so a
// chart not on show costs nothing; a list that does not read whole paints
// nothing and says why.
class ChartPicture : public QWidget {
    Q_OBJECT

public:
    // `shapes`: the resource holding the chart's list.
    ChartPicture(QWidget* panel, const QString& shapes);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QString shapes;
    bool refusalTold = false;
};
