#pragma once

#include <QString>
#include <QWidget>

// One keyboard chart, painted from the list of its shapes that the chart
// generator wrote (assets/make_charts.py explains the list), compiled into the
// program: vector shapes, as sharp as the text around them at any pixel
// density. The list is read at each paint and nothing of it is kept, so a
// chart not on show costs nothing.
class ChartPicture : public QWidget {
    Q_OBJECT

public:
    // `shapes`: the resource holding the chart's list.
    ChartPicture(QWidget* panel, const QString& shapes, QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QString shapes;
};
