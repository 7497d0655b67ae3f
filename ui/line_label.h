#pragma once

#include <QLabel>

// The line to type, one line high and as wide as its text. It is also the
// input box's accessible name: whatever a screen reader reads again about the
// box (where am I, the focus coming back) gives the line on show.
//
// It names the box rather than labelling it: Orca 48 keeps the text of a
// control's label for as long as it runs, and would say the first line it
// read each time the box comes back. A name it reads afresh. A screen reader
// says a new name of the focused control at once: that is how the learner
// hears a new line while typing, so a new line while the box has the focus
// waits to name it until the window has said what comes before the line.
class LineLabel : public QLabel {
    Q_OBJECT

public:
    explicit LineLabel(QWidget* window);

    // Makes it the name of the input box.
    void name(QWidget* box);
    // Shows a new line; names the box after it at once unless the box has
    // the focus.
    void showLine(const QString& line);
    // Names the box after the line on show, focus or not.
    void nameTheBox();

private:
    QWidget* box = nullptr;
};
