// SPDX-License-Identifier: GPL-3.0-or-later
// The floor Kestrova is measured against: a bare Qt window with the same kinds
// of controls at the same places, in the same typefaces (a Simplified Chinese
// serif for the line and the input box, a sans for the rest), and no logic.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(492, 502);
    window.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    QFont lineFont(QStringLiteral("Noto Serif CJK SC"));
    lineFont.setPointSizeF(21.75);

    auto* line = new QLabel(QStringLiteral("一丁万工丐功鄢正焉下"), &window);
    line->setFont(lineFont);
    line->move(24, 24);

    auto* input = new QLineEdit(&window);
    input->setFont(lineFont);
    input->setGeometry(24, 80, 313, 33);

    auto* list = new QListWidget(&window);
    list->setGeometry(96, 424, 113, 17);
    for (int i = 1; i <= 9; ++i)
        list->addItem(QStringLiteral("第%1课").arg(i));

    auto* picture = new QLabel(&window);
    picture->setPixmap(QPixmap(QStringLiteral(":/floor_picture.png")));
    picture->setGeometry(24, 152, 400, 258);

    QTimer timer;
    timer.start(1000);

    window.show();
    input->setFocus();
    return QApplication::exec();
}
