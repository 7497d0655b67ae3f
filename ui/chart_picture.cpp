// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_picture.h"

#include "chart_shapes.h"

#include <QPainter>
#include <QResource>

namespace {

// Uncompressed in the program: read where it lies, with no copy.
QByteArray listIn(const QString& shapes)
{
    return QResource(shapes).uncompressedData();
}

} // namespace

ChartPicture::ChartPicture(QWidget* panel, const QString& shapes)
    : QWidget(panel)
    , shapes(shapes)
{
    // The widget takes its size once, here, from the list's size line alone; the shapes are not
    // read until the first paint.
    if (const std::optional<QSize> size = ChartShapes::sizeOf(listIn(shapes)))
        resize(*size);
    else
        qWarning("%s gives no size", qPrintable(shapes));
}

void ChartPicture::paintEvent(QPaintEvent*)
{
    const ChartShapes chart = ChartShapes::read(listIn(shapes));
    if (!chart.error.isEmpty()) {
        // std::exchange sets the flag as it reads it, so a refused list is warned of at the first
        // paint and later paints leave without a word.
        if (!std::exchange(refusalTold, true))
            qWarning("%s cannot be painted: %s", qPrintable(shapes), qPrintable(chart.error));
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    chart.paint(painter);
}
