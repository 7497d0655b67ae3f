// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class ChartPicture;

// The two keyboard charts under the input box, stacked in one place: a click
// on the visible one swaps it for the other. The drill never hears of it.
class RadicalChartPanel : public QWidget {
    Q_OBJECT

public:
    explicit RadicalChartPanel(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ChartPicture* Image1;
    ChartPicture* Image2;
};
