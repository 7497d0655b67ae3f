// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

// A keyboard chart as the list of shapes the chart generator writes
// (assets/make_charts.py says what a list holds): its size, then one shape a
// line. The list is read strictly, whole or not at all: a number that does
// not read as one, a path command the list does not use, a field missing or
// left over is refused, with the line and what is wrong with it.
class ChartShapes {
public:
    struct Shape {
        enum class Kind { Cell, Outline, Line };
        Kind kind = Kind::Cell;
        QColor colour; // a cell's fill, an outline's fill, a line's colour
        QColor edge;   // a cell's edge
        QRectF cell;
        qreal radius = 0; // a cell's corners
        qreal width = 0;  // a line's
        QPainterPath path;
    };

    // The list, or why it cannot be read: `error` says.
    static ChartShapes read(QByteArrayView list);
    // The size the list gives, read from its first lines alone: a chart's
    // widget is made before anything is painted.
    static std::optional<QSize> sizeOf(QByteArrayView list);

    void paint(QPainter& painter) const;

    QString error; // empty where the list read whole
    QSize size;
    std::vector<Shape> shapes;
};
