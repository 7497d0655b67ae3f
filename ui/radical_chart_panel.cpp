// SPDX-License-Identifier: GPL-3.0-or-later
#include "radical_chart_panel.h"

#include "chart_picture.h"

#include <QMouseEvent>

namespace {

// The panel filters each chart's events, so its eventFilter sees a click before the chart does.
ChartPicture* placeChart(QWidget* panel, const char* name, const QString& shapes, const QString& spokenName)
{
    auto* chart = new ChartPicture(panel, shapes);
    // A child hidden explicitly stays hidden when its parent is shown, so only the chart the
    // constructor then shows comes up.
    chart->hide();
    chart->setObjectName(QLatin1String(name));
    chart->setAccessibleName(spokenName);
    chart->installEventFilter(panel);
    return chart;
}

} // namespace

RadicalChartPanel::RadicalChartPanel(QWidget* window)
    : QWidget(window)
{
    move(24, 152);
    // Their content stays a picture; the name says which chart is up.
    Image1 = placeChart(this, "Image1", QStringLiteral(":/left_hand_chart.shapes"), QStringLiteral("简单码左手键位图"));
    Image2 = placeChart(this, "Image2", QStringLiteral(":/keyboard_chart.shapes"), QStringLiteral("五笔字根键盘图"));
    Image1->show();
    // Both charts at their own sizes, stacked from the top left.
    resize(Image1->size().expandedTo(Image2->size()));
}

bool RadicalChartPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == Image1 || watched == Image2)) {
        const auto* release = static_cast<QMouseEvent*>(event);
        // The cast holds because the test above lets only the two charts through.
        auto* clicked = static_cast<ChartPicture*>(watched);
        // Qt sends the release to the widget that was pressed even if the pointer has since left
        // it; a release at x = -5 falls outside the rect and swaps nothing.
        if (release->button() == Qt::LeftButton && clicked->rect().contains(release->position().toPoint())) {
            clicked->hide();
            (clicked == Image1 ? Image2 : Image1)->show();
            // Returning true keeps the release from the chart's own handlers.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
