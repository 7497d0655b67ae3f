#pragma once

#include <QLabel>

// The line to type, one line high and as wide as its text. It is also the
// input box's accessible name: a screen reader says it whenever the box takes
// the focus.
//
// It names the box rather than labelling it: Orca 48 keeps the text of a
// control's label for as long as it runs, and would say the first line it
// read each time the box comes back. A name it reads afresh. The name changes
// only while the box does not have the focus, or as it loses it, since a
// screen reader says a new name of the focused control again.
class LineLabel : public QLabel {
    Q_OBJECT

public:
    explicit LineLabel(QWidget* window);

    // Makes it the name of the input box.
    void name(QWidget* box);
    // A new line while the box keeps the focus is announced rather than
    // named: the box is named after it as it leaves.
    void showLine(const QString& line);
    // Names the box after the line at once, focus or not: for a line the
    // learner is to hear whether or not the box takes the focus again.
    void nameTheBox();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* box = nullptr;
};
