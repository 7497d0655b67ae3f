#include "radical_chart_panel.h"

#include <QMouseEvent>
#include <QSvgWidget>

namespace {

// Drawn from the vector picture at paint time, so it stays as sharp as the text
// around it at any device pixel ratio.
QSvgWidget* placeChart(QWidget* panel, const char* name, const QString& picture, QSize size)
{
    auto* chart = new QSvgWidget(picture, panel);
    chart->setObjectName(QLatin1String(name));
    chart->setGeometry(QRect(QPoint(0, 0), size));
    chart->installEventFilter(panel);
    return chart;
}

} // namespace

RadicalChartPanel::RadicalChartPanel(QWidget* window)
    : QWidget(window)
{
    setGeometry(24, 152, 400, 258);
    Image1 = placeChart(this, "Image1", QStringLiteral(":/left_hand_chart.svg"), {400, 258});
    Image2 = placeChart(this, "Image2", QStringLiteral(":/keyboard_chart.svg"), {400, 254});
    Image2->hide();
}

bool RadicalChartPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == Image1 || watched == Image2)) {
        const auto* release = static_cast<QMouseEvent*>(event);
        auto* clicked = static_cast<QWidget*>(watched);
        if (release->button() == Qt::LeftButton && clicked->rect().contains(release->position().toPoint())) {
            QWidget* other = clicked == Image1 ? Image2 : Image1;
            clicked->hide();
            other->show();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
