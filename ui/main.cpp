// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window.h"

#include <QApplication>

// Names the application before its window exists, then runs the event loop and returns its exit
// code.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kestrova.Kestrova"));

    Formmain window;
    window.show();
    return QApplication::exec();
}
