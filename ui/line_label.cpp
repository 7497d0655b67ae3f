#include "line_label.h"

#include "announcer.h"

#include <QEvent>

LineLabel::LineLabel(QWidget* window)
    : QLabel(window)
{
}

void LineLabel::label(QWidget* box)
{
    setBuddy(box);
    box->installEventFilter(this);
}

void LineLabel::showLine(const QString& line)
{
    setText(line);
    resize(sizeHint());
    Announcer::renewLabel(this);
}

bool LineLabel::eventFilter(QObject* watched, QEvent* event)
{
    // The line may change while the box is away, and a screen reader hears
    // of that only when it comes back: too late to forget the line it kept.
    if (watched == buddy() && event->type() == QEvent::FocusOut)
        Announcer::renewLabel(this);
    return QLabel::eventFilter(watched, event);
}
