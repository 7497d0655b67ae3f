// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

// Qt 6.8's Vista style makes a hidden top-level window of its own the first
// time it draws a selected item of a list (its tree view theme needs one), and
// Wine hands that window the keyboard, which real Windows never does: the
// program's window would lose it as the learner picks a lesson. Drawn once
// here, before any window of the program is shown, so that the style's window
// is there already.
inline void makeTheStylesHelperWindow()
{
    QListWidget list;
    list.addItem(QStringLiteral("-"));
    list.item(0)->setSelected(true);
    list.grab();
}
