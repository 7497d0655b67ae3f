// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// How a simulated input method behaves: the habits of its table and of the
// Qt module it is reached through, as docs/input-methods.json describes them
// once for every test (there, each says why it is known).
struct InputMethodHabits {
    // What a key the table has no use for mid-code does to the code as the
    // table passes the key on.
    enum class KeyPassedOn { HidesTheCode, CommitsTheLetters, KeepsTheCodeOnShow };
    // What the Qt module does as the focus leaves the control.
    enum class FocusLeaving { Nothing, CommitsThePreeditToTheControlLeft, Resets };

    // `inputMethod` and `qtModule` by their names in the file. A habit the
    // file does not give, or one the simulation cannot play, ends the
    // program with its name.
    static InputMethodHabits read(const QString& inputMethod, const QString& qtModule);

    // The table's.
    bool showsLetters = false; // while a code composes; else its candidate
    bool commitsAUniqueFourKeyCode = false;
    KeyPassedOn keyPassedOnMidCode = KeyPassedOn::HidesTheCode;
    bool switchedOffPassesCtrlThenCommitsTheLetters = false; // else it drops the code, no key reaching the window
    bool commitsACutCodeAgainLate = false;
    bool shiftAfterAResetSwitchesToLatin = false;
    // The keys it takes for its own mid-code, by their names in the file
    // ("Delete", "ctrl+a"): the code composes on, on show.
    QStringList keysItTakes;
    // The keys that end a code with its candidate mid-code, then are passed on.
    QStringList keysThatCommitTheCandidate;
    // The Qt module's.
    bool answersAtOnce = false; // else each key in its turn, when the daemon answers
    bool resetCommitsThePreedit = false;
    bool commitCommitsThePreedit = false;
    bool clickBesideCommits = false; // else it resets
    FocusLeaving focusLeaving = FocusLeaving::Nothing;
};
