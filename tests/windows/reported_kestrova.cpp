// SPDX-License-Identifier: GPL-3.0-or-later
// Kestrova as a learner starts it, writing down what its window shows each
// time that changes: a line of JSON in the file named on the command line. A
// test outside Wine types into it through the X server's input method and
// reads that file, since nothing can read the window as a screen reader does
// there (Wine's UI Automation passes nothing on).
//   reported_kestrova REPORT
#include "main_window.h"
#include "style_helper_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

namespace {

QJsonValue messageOnScreen()
{
    const auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!message || !message->isVisible())
        return QJsonValue::Null;
    QJsonArray texts{message->windowTitle(), message->text()};
    for (const QAbstractButton* button : message->buttons())
        texts.append(button->text());
    return texts;
}

QJsonObject shown(const Formmain& window)
{
    const auto label = [&](const char* name) { return window.findChild<QLabel*>(QLatin1String(name))->text(); };
    const auto* box = window.findChild<QLineEdit*>(QStringLiteral("inputtext"));
    const QPoint boxMiddle = box->mapToGlobal(box->rect().center());
    return {
        {QStringLiteral("line"), label("text")},
        {QStringLiteral("input"), box->text()},
        {QStringLiteral("errors"), label("texterror")},
        {QStringLiteral("speed"), label("inputsd")},
        {QStringLiteral("boxHasFocus"), box->hasFocus()},
        {QStringLiteral("box"), QJsonArray{boxMiddle.x(), boxMiddle.y()}},
        {QStringLiteral("message"), messageOnScreen()},
    };
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    if (argc != 2) {
        qCritical("usage: reported_kestrova REPORT");
        return 2;
    }
    QFile report(QString::fromLocal8Bit(argv[1]));
    if (!report.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCritical("cannot write %s: %s", argv[1], qPrintable(report.errorString()));
        return 1;
    }

    makeTheStylesHelperWindow();
    Formmain window;
    window.show();

    // Looked at far more often than a learner presses keys.
    QByteArray lastWritten;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &window, [&] {
        const QByteArray line = QJsonDocument(shown(window)).toJson(QJsonDocument::Compact) + '\n';
        if (line == lastWritten)
            return;
        report.write(line);
        report.flush();
        lastWritten = line;
    });
    look.start(10);
    return QApplication::exec();
}
