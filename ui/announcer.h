#pragma once

#include <QObject>
#include <QtGlobal>

class QString;
class QWidget;

// Tells a screen reader something the window shows without moving the focus:
// a judged chunk's errors and the next line, a lesson just chosen. Nothing of
// it shows on screen.
class Announcer : public QObject {
    Q_OBJECT

public:
    explicit Announcer(QWidget* window);
    ~Announcer() override;

    void announce(const QString& text);

signals:
    // Told to assistive technology just now.
    void announced(const QString& text);

private:
    QWidget* window;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Before Qt 6.8 has announcements, a notification that shows with each
    // new text is what screen readers speak.
    QWidget* notification;
#endif
};
