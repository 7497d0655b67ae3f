#include "radical_chart_panel.h"

#include <QMouseEvent>
#include <QSvgRenderer>
#include <QSvgWidget>

namespace {

const QString leftHandPicture = QStringLiteral(":/left_hand_chart.svg");
const QString keyboardPicture = QStringLiteral(":/keyboard_chart.svg");

// Drawn from the vector picture at paint time, so it stays as sharp as the text
// around it at any device pixel ratio.
QSvgWidget* placeChart(QWidget* panel, const char* name, QSize size, const QString& spokenName)
{
    auto* chart = new QSvgWidget(panel);
    chart->hide();
    chart->setObjectName(QLatin1String(name));
    chart->setAccessibleName(spokenName);
    chart->setGeometry(QRect(QPoint(0, 0), size));
    chart->installEventFilter(panel);
    return chart;
}

} // namespace

RadicalChartPanel::RadicalChartPanel(QWidget* window)
    : QWidget(window)
{
    setGeometry(24, 152, 400, 258);
    // Their content stays a picture; the name says which chart is up.
    Image1 = placeChart(this, "Image1", {400, 258}, QStringLiteral("简单码左手键位图"));
    Image2 = placeChart(this, "Image2", {400, 254}, QStringLiteral("五笔字根键盘图"));
    showChart(Image1);
}

// A chart's picture is read when the chart is first shown: the one nobody
// has asked for costs nothing at start-up.
void RadicalChartPanel::showChart(QSvgWidget* chart)
{
    if (!chart->renderer()->isValid())
        chart->load(chart == Image1 ? leftHandPicture : keyboardPicture);
    chart->show();
}

bool RadicalChartPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == Image1 || watched == Image2)) {
        const auto* release = static_cast<QMouseEvent*>(event);
        auto* clicked = static_cast<QSvgWidget*>(watched);
        if (release->button() == Qt::LeftButton && clicked->rect().contains(release->position().toPoint())) {
            clicked->hide();
            showChart(clicked == Image1 ? Image2 : Image1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
