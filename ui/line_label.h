#pragma once

#include <QLabel>

// The line to type, one line high and as wide as its text. It is the input
// box's label: a screen reader says it whenever the box takes the focus, and
// it must say the line on show then, not one it kept from earlier.
class LineLabel : public QLabel {
    Q_OBJECT

public:
    explicit LineLabel(QWidget* window);

    // Makes it the label of the input box.
    void label(QWidget* box);
    void showLine(const QString& line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
