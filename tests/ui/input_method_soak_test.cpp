// SPDX-License-Identifier: GPL-3.0-or-later
// A soak of what input methods send, in every order and with every gap,
// through the real input box: an input method simulated on Qt's own seam for
// one, driven by a learner's random keys, and the box checked after every
// event, on two counts.
//
// The input methods are IBus's and fcitx5's Wubi tables as seen end to end,
// behind their Qt modules as the modules' sources read: each key goes to the
// daemon and its answer comes when it comes (now at once, now up to 60 ms
// later, in the order the keys came), and what Qt asks of the module
// (commit, reset, the focus gone) is done at once on the module's side and in
// its turn on the daemon's; and a Windows Wubi behind Qt's Windows input
// context, which answers at once and commits its composition's letters when
// it is reset. Each one's habits are read from docs/input-methods.json,
// where the end-to-end tests read them too.
//
// First, what the learner meant, worked out from the learner's keys and the
// input method's habits alone (`Intent`): every code the learner finished
// lands its character once, in order; a code that was cut or dropped lands
// nothing (but the character on show as the focus leaves, which Qt has the
// input method commit); letters committed with Return land as letters. Where
// the box's rules let something go (rules 2 and 4 below), what was meant may not land, but nothing
// else lands in its place. One race no program can see is allowed for: keys
// still on their way to the input method as the box cuts a code reach the
// code cut, and what they mean may be lost with it.
//
// Second, event by event, what holds whatever the box's rules (those are
// InputBoxRules', case by case in tests/engine/input_box_rules_test.cpp):
//  1. The input method and the box agree once a cut has settled: the input
//     method holds no code, or the one the box shows. Nothing the box asks
//     of it makes the input method switch its own mode.
//  2. A code is on show while it composes, and for 150 ms after: a key the
//     input method passes on then may cut it, and what the key types may be
//     lost.
//  3. A click in the box while a code composes asks the input method nothing.
//  4. Every change of the box is judged as the drill's rules say; from the
//     check that finishes a drill until the default drill is back nothing
//     lands. The completion message ignores keys for 500 ms from when it is
//     on screen; after its OK the default drill is on show, and the focus in
//     the box.
//
// A fixed seed runs in CI; KESTROVA_SOAK_SEED=N runs another. A failure is
// shrunk to a short sequence, printed for a table test to keep.
#include "formmain_fixture.h"

#include "input_box_rules.h"
#include "input_method_habits.h"
#include "lesson_catalogue.h"

#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// The moment a code stays on show after it left the box: the box's own.
constexpr milliseconds codeGrace = InputBoxRules::codeGrace;
constexpr milliseconds deafMoment = 500ms;

std::u16string_view viewOf(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

bool isLetters(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

// What a learner does, as data: a sequence can be played again, in part.
enum class Act {
    Letter,      // a key of a code (arg: the letter)
    Space,       // commits the candidate, or types a space
    Return,      // commits the code's letters, or nothing
    Escape,      // drops the code
    Backspace,   // shortens the code, or deletes a character
    Home,        // keys that move, select or leave: taken mid-code by the
    End,         // input methods whose habits name them, else passed on
    Left,        //
    Right,       //
    Delete,      //
    SelectAll,   //
    ChordEnd,    // Ctrl+Shift+End (arg: 0 lets go of Ctrl first, 1 of Shift)
    ShiftTab,    //
    Tab,         // leaves the box
    Shift,       // a modifier alone
    Toggle,      // the input method switched off, or on
    Word,        // a code that commits two characters at once (arg: index of the line)
    Away,        // another window takes the keyboard
    Back,        // the learner comes back to the window
    ListFocus,   // the focus goes to the lesson list within the window
    ClickBox,    // a click in the input box
    ClickLesson, // a lesson clicked in the list (arg: row)
    Recommit,    // the input method commits the last code it was cut short on, late
    Tick,        // a second of Timer1
    AnswerKey,   // a key to the completion message (arg: Qt key)
    AnswerClick, // a click on its OK
};

// A key of the learner's, as opposed to a click, the window system or time.
bool isKey(Act act)
{
    return act <= Act::Word;
}

struct Step {
    Act act;
    int arg = 0;
    milliseconds gap = 0ms;   // the time passed before it
    milliseconds delay = 0ms; // how long the input method takes to answer a key
};

const char* nameOf(Act act)
{
    static const char* names[] = {
        "letter",       "space",          "Return", "Escape",     "Backspace",      "Home",       "End",
        "Left",         "Right",          "Delete", "Ctrl+A",     "Ctrl+Shift+End", "Shift+Tab",  "Tab",
        "Shift",        "toggle",         "word",   "away",       "back",           "list focus", "click box",
        "click lesson", "late re-commit", "tick",   "answer key", "answer click"};
    static_assert(std::size(names) == static_cast<std::size_t>(Act::AnswerClick) + 1);
    return names[static_cast<int>(act)];
}

// A key's name in the habits file, as the end-to-end tests press it.
QString fileNameOf(Act act)
{
    switch (act) {
    case Act::SelectAll:
        return u"ctrl+a"_s;
    case Act::ChordEnd:
        return u"ctrl+shift+End"_s;
    case Act::ShiftTab:
        return u"shift+Tab"_s;
    default:
        return QString::fromLatin1(nameOf(act));
    }
}

QString describe(const Step& step)
{
    QString text = u"+%1 ms %2"_s.arg(step.gap.count()).arg(QLatin1String(nameOf(step.act)));
    if (step.act == Act::Letter)
        text += u" "_s + QChar(step.arg);
    else if (step.act == Act::ClickLesson || step.act == Act::Word || step.act == Act::ChordEnd)
        text += u" "_s + QString::number(step.arg);
    else if (step.act == Act::AnswerKey)
        text += u" "_s + QKeySequence(step.arg).toString();
    if (step.delay > 0ms)
        text += u", answered %1 ms later"_s.arg(step.delay.count());
    return text;
}

// A Wubi-like table: every character of the lessons has a code of three or
// four letters, and a few two-character words have codes of their own.
class CodeTable {
public:
    CodeTable()
    {
        std::set<char16_t> characters(LessonCatalogue::defaultDrill().begin(), LessonCatalogue::defaultDrill().end());
        for (const Lesson& lesson : LessonCatalogue::lessons())
            characters.insert(lesson.text.begin(), lesson.text.end());
        int index = 0;
        for (const char16_t c : characters) {
            QString code;
            for (int n = index++, length = 3 + index % 2; length > 0; --length, n /= 25)
                code += QChar(u'a' + n % 25);
            codes[QChar(c)] = code;
            candidates[code] = QString(QChar(c));
        }
    }
    QString codeOf(QChar c) const { return codes.value(c); }
    // What the table shows for a code typed so far: its character, or the
    // first of those whose code it begins.
    QString candidate(const QString& code) const
    {
        auto found = candidates.lowerBound(code);
        return found != candidates.end() && found.key().startsWith(code) ? found.value() : QString();
    }
    bool complete(const QString& code) const { return candidates.contains(code); }

private:
    QHash<QChar, QString> codes;
    QMap<QString, QString> candidates;
};

// IBus's Wubi table through Qt's IBus module, fcitx5's through fcitx5's Qt
// module, and a Windows Wubi through Qt's own Windows input context (IMM32).
enum class Kind { IBusTable, Fcitx5Table, WindowsIme };

// Their habits, by their names in the habits file.
InputMethodHabits habitsOf(Kind kind)
{
    if (kind == Kind::IBusTable)
        return InputMethodHabits::read(u"ibus-table"_s, u"ibus"_s);
    if (kind == Kind::Fcitx5Table)
        return InputMethodHabits::read(u"fcitx5-wbx"_s, u"fcitx"_s);
    return InputMethodHabits::read(u"windows-wubi"_s, u"windows"_s);
}

// An input method as its Wubi table behaves, seen end to end, and as its Qt
// module answers what Qt asks of it, read from the module's source (its
// habits): what each key makes it send to the focused control, what it does
// when reset, told to commit, told of a click, or told where the focus went.
class SimulatedInputMethod {
public:
    // `reachesTheBox` hears of each event sent to the box, as it is sent.
    SimulatedInputMethod(Kind kind, const CodeTable& table, FormmainFixture& f,
                         std::function<void(QEvent*)> reachesTheBox)
        : habits(habitsOf(kind))
        , table(table)
        , f(f)
        , reachesTheBox(std::move(reachesTheBox))
    {
        f.inputMethod.answerReset = [this] { reset(); };
        f.inputMethod.answerCommit = [this] { commit(); };
        // A click beside the composition.
        f.inputMethod.answerClick = [this](int cursorPosition) {
            if (habits.clickBesideCommits)
                commit();
            else if (!modulePreedit.isEmpty() && (cursorPosition <= 0 || cursorPosition >= modulePreedit.size()))
                reset();
        };
        // The focus goes elsewhere (Qt tells the platform's input method
        // just before it tells the application); the daemon, told of the
        // focus going, drops the code.
        focusTold = QObject::connect(qGuiApp, &QGuiApplication::focusObjectChanged, [this](QObject* focus) {
            if (habits.focusLeaving == InputMethodHabits::FocusLeaving::Resets)
                reset();
            if (habits.focusLeaving == InputMethodHabits::FocusLeaving::CommitsThePreeditToTheControlLeft
                && !modulePreedit.isEmpty() && lastFocus) {
                QInputMethodEvent late;
                late.setCommitString(std::exchange(modulePreedit, QString()));
                deliver(lastFocus, &late);
            }
            toEngine(0ms, [this] { forget(); });
            lastFocus = focus;
        });
    }

    ~SimulatedInputMethod()
    {
        f.inputMethod.answerReset = nullptr;
        f.inputMethod.answerCommit = nullptr;
        f.inputMethod.answerClick = nullptr;
        QObject::disconnect(focusTold);
    }
    SimulatedInputMethod(const SimulatedInputMethod&) = delete;
    SimulatedInputMethod& operator=(const SimulatedInputMethod&) = delete;

    bool holdsCode() const { return !code.isEmpty(); }
    // How often it was told to forget its code.
    std::uint64_t resets() const { return resetCount; }
    // What it shows of the code it holds, if anything.
    QString onShow() const { return code.isEmpty() || hidden ? QString() : shown(); }

    // Keys are answered in the order they came, `delay` after they came at
    // the soonest (unless the module answers at once), and what Qt asks of
    // the daemon meanwhile waits its turn behind them.
    void press(milliseconds delay, std::function<void()> key)
    {
        toEngine(habits.answersAtOnce ? 0ms : delay, std::move(key));
    }
    std::optional<std::chrono::steady_clock::time_point> nextAnswer() const
    {
        return answers.empty() ? std::nullopt : std::optional(answers.front().due);
    }
    // Delivers the answers due by now.
    void answerDue()
    {
        const QScopedValueRollback late(answeringLate, true);
        while (!answers.empty() && answers.front().due <= f.clock.now()) {
            const std::function<void()> work = std::move(answers.front().work);
            answers.pop_front();
            work();
            ++answeredCount;
            if (afterEachAnswer)
                afterEachAnswer();
        }
    }
    bool answering() const { return !answers.empty(); }
    // How many keys and requests the input method was given, and answered.
    std::uint64_t given() const { return givenCount; }
    std::uint64_t answered() const { return answeredCount; }
    std::function<void()> afterEachAnswer;
    // Something the box asked made the input method switch its own mode.
    bool switchedItself() const { return switchedItselfOff; }

    void letter(QChar key)
    {
        cut.clear();
        if (!on) {
            passOn(Qt::Key(Qt::Key_A + (key.unicode() - u'a')), QString(key));
            return;
        }
        code += key;
        hidden = false;
        if (habits.commitsAUniqueFourKeyCode && code.size() == 4 && table.complete(code)) {
            const QString character = table.candidate(code);
            code.clear();
            send(character, {});
            return;
        }
        // A fifth key commits the candidate and starts a new code.
        if (code.size() == 5) {
            const QString character = table.candidate(code.left(4));
            code = code.right(1);
            send(character, shown());
            return;
        }
        send({}, shown());
    }
    void space()
    {
        if (!on || code.isEmpty()) {
            passOn(Qt::Key_Space, u" "_s);
            return;
        }
        const QString character = table.candidate(code);
        code.clear();
        hidden = false;
        send(character, {});
    }
    void returnKey()
    {
        if (!on || code.isEmpty()) {
            passOn(Qt::Key_Return, u"\r"_s);
            return;
        }
        const QString letters = std::exchange(code, QString());
        hidden = false;
        send(letters, {});
    }
    void escape()
    {
        if (!on || code.isEmpty()) {
            passOn(Qt::Key_Escape, u"\x1b"_s);
            return;
        }
        // The learner's own drop: nothing to commit again.
        code.clear();
        hidden = false;
        cut.clear();
        send({}, {});
    }
    void backspace()
    {
        if (!on || code.isEmpty()) {
            passOn(Qt::Key_Backspace, u"\b"_s);
            return;
        }
        code.chop(1);
        hidden = false;
        send({}, shown());
    }
    // A key that moves, selects or leaves (`name`, as the habits file calls
    // it): taken mid-code if the input method's habits name it, the code
    // composing on, on show; or passed on after the code's candidate, if
    // they name it so; else passed on as keyPassedOnMidCode says.
    void otherKey(const QString& name, Qt::Key key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {},
                  bool controlLetGoFirst = false)
    {
        using KeyPassedOn = InputMethodHabits::KeyPassedOn;
        if (on && !code.isEmpty() && habits.keysItTakes.contains(name))
            return;
        if (on && !code.isEmpty() && habits.keysThatCommitTheCandidate.contains(name)) {
            const QString character = table.candidate(std::exchange(code, QString()));
            hidden = false;
            send(character, {});
            return passOn(key, text, modifiers, controlLetGoFirst);
        }
        if (on && !code.isEmpty() && habits.keyPassedOnMidCode != KeyPassedOn::KeepsTheCodeOnShow) {
            if (habits.keyPassedOnMidCode == KeyPassedOn::HidesTheCode) {
                // Qt's module keeps the preedit it was sent, hidden or not.
                if (!hidden) {
                    const QString kept = modulePreedit;
                    send({}, {});
                    modulePreedit = kept;
                }
                hidden = true;
            } else {
                send(std::exchange(code, QString()), {});
            }
        }
        passOn(key, text, modifiers, controlLetGoFirst);
    }
    void shift() { passOn(Qt::Key_Shift, {}, Qt::ShiftModifier); }
    // The input method switched off or on: whether a key reached the focused control.
    bool toggle()
    {
        on = !on;
        if (habits.switchedOffPassesCtrlThenCommitsTheLetters) {
            passOn(Qt::Key_Control, {}, Qt::ControlModifier);
            if (!on && !code.isEmpty())
                send(std::exchange(code, QString()), {});
            return true;
        }
        // Its own drop: what it commits again late is what the box cut.
        if (!on && !code.isEmpty()) {
            const bool wasShown = !hidden;
            code.clear();
            hidden = false;
            cut.clear();
            if (wasShown)
                send({}, {});
        }
        return false;
    }
    void word(const QString& characters)
    {
        if (!on)
            return;
        cut.clear();
        code.clear();
        hidden = false;
        send(characters, {});
    }
    // The input method commits again, late, what it was cut short on, before
    // the learner's next key; a code it composes meanwhile stays on show.
    void recommit()
    {
        if (!habits.commitsACutCodeAgainLate)
            return;
        toEngine(0ms, [this] {
            if (!cut.isEmpty())
                send(cut, code.isEmpty() || hidden ? QString() : shown());
        });
    }

private:
    // The module's own part at once, the daemon's in its turn.
    void reset()
    {
        ++resetCount;
        if (habits.resetCommitsThePreedit && !modulePreedit.isEmpty())
            commitNow(std::exchange(modulePreedit, QString()));
        modulePreedit.clear();
        toEngine(0ms, [this] {
            forget();
            resetWhileShiftDown = resetWhileShiftDown || shiftDown;
        });
    }
    void commit()
    {
        if (!habits.commitCommitsThePreedit)
            return;
        if (!modulePreedit.isEmpty())
            commitNow(std::exchange(modulePreedit, QString()));
        // Committed, not cut short: nothing to commit again late.
        toEngine(0ms, [this] {
            code.clear();
            hidden = false;
        });
    }
    void commitNow(const QString& text)
    {
        if (QObject* target = QGuiApplication::focusObject()) {
            QInputMethodEvent event;
            event.setCommitString(text);
            deliver(target, &event);
        }
    }
    QString shown() const
    {
        if (habits.showsLetters)
            return code;
        const QString character = table.candidate(code);
        return character.isEmpty() ? code : character;
    }
    // Drops the code. A composition that was on show is what the input
    // method may commit again, late.
    void forget()
    {
        // The character it showed, never the letters it shows for a code with none.
        if (!code.isEmpty() && !hidden && !isLetters(shown()))
            cut = shown();
        code.clear();
        hidden = false;
    }
    void send(const QString& commit, const QString& preedit)
    {
        modulePreedit = preedit;
        QObject* target = QGuiApplication::focusObject();
        if (!target)
            return;
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        deliver(target, &event);
    }
    // A key as a keyboard sends it: the modifiers' own keys pressed first
    // (Ctrl before Shift) and let go of last, Shift first unless
    // `controlLetGoFirst`; each key's event tells the modifiers down before it.
    void passOn(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = {}, bool controlLetGoFirst = false)
    {
        // A late re-commit comes before the learner's next key, or not at all.
        cut.clear();
        std::vector<Qt::Key> held;
        if (modifiers & Qt::ControlModifier && key != Qt::Key_Control)
            held.push_back(Qt::Key_Control);
        if (modifiers & Qt::ShiftModifier && key != Qt::Key_Shift)
            held.push_back(Qt::Key_Shift);
        for (const Qt::Key modifier : held)
            keyEvent(QEvent::KeyPress, modifier, {});
        keyEvent(QEvent::KeyPress, key, text);
        keyEvent(QEvent::KeyRelease, key, text);
        if (controlLetGoFirst)
            std::reverse(held.begin(), held.end());
        for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
            keyEvent(QEvent::KeyRelease, *modifier, {});
    }
    void keyEvent(QEvent::Type type, Qt::Key key, const QString& text)
    {
        const Qt::KeyboardModifiers modifiers = down;
        const Qt::KeyboardModifiers own = key == Qt::Key_Shift ? Qt::ShiftModifier
            : key == Qt::Key_Control                           ? Qt::ControlModifier
                                                               : Qt::NoModifier;
        down = type == QEvent::KeyPress ? down | own : down & ~own;
        // The window system knows which are down, whatever reaches the box:
        // none, by the time the input method answers a key late.
        f.holdModifiers(answeringLate ? Qt::NoModifier : down);
        // A Shift released with no key of its own since it went down: a
        // reset meanwhile forgets that key (the Tab of Shift+Tab, say).
        if (key == Qt::Key_Shift && type == QEvent::KeyPress) {
            shiftDown = true;
            resetWhileShiftDown = false;
        } else if (key == Qt::Key_Shift) {
            shiftDown = false;
            if (habits.shiftAfterAResetSwitchesToLatin && resetWhileShiftDown && on) {
                on = false;
                switchedItselfOff = true;
            }
        }
        QWidget* target = QApplication::focusWidget();
        if (!target)
            return;
        QKeyEvent event(type, key, modifiers, text);
        if (type == QEvent::KeyPress)
            deliver(target, &event);
        else
            QApplication::sendEvent(target, &event);
    }
    void deliver(QObject* target, QEvent* event)
    {
        if (target == f.input())
            reachesTheBox(event);
        QApplication::sendEvent(target, event);
    }

    const InputMethodHabits habits;
    const CodeTable& table;
    FormmainFixture& f;
    std::function<void(QEvent*)> reachesTheBox;
    QString code;
    bool hidden = false; // the table hid the code it still holds
    bool on = true;
    QString cut; // the composition last cut short, for a late re-commit
    bool shiftDown = false;
    bool resetWhileShiftDown = false;
    Qt::KeyboardModifiers down; // the modifiers' keys held
    bool switchedItselfOff = false;
    QPointer<QObject> lastFocus = QGuiApplication::focusObject();
    QMetaObject::Connection focusTold;
    // What the module was last sent to show, which it may commit.
    QString modulePreedit;
    struct Answer {
        std::chrono::steady_clock::time_point due;
        std::function<void()> work;
    };
    std::deque<Answer> answers;
    std::chrono::steady_clock::time_point lastDue;
    bool answeringLate = false;
    std::uint64_t givenCount = 0, answeredCount = 0;
    std::uint64_t resetCount = 0;

    void toEngine(milliseconds delay, std::function<void()> work)
    {
        ++givenCount;
        lastDue = std::max(lastDue, f.clock.now() + delay);
        if (!answers.empty() || lastDue > f.clock.now())
            return answers.push_back({lastDue, std::move(work)});
        work();
        ++answeredCount;
        if (afterEachAnswer)
            afterEachAnswer();
    }
};

// Rule 4, from what did land: the drill's own rules applied to every change
// of the box's text as the box tells it, to the lessons picked, the ticks and
// the completion message's OK: what the window must show.
class Judge {
public:
    Judge() { shows(drill.restart()); }

    QString line, errors = u"0"_s, speed = u"0"_s, minutes = u"0"_s;
    bool completionOwed = false;
    // What landed from the check that finishes a drill until the default drill is back.
    QString landedAfterTheEnd;

    // From the check that finishes a drill until the default drill is back nothing lands.
    bool landsNothing() const { return completionOwed || drill.finished(); }
    // Whether a click on the lesson in `row` picks another one.
    bool picksAnother(int row) const { return row != selectedLesson; }

    void boxChanged(const QString& text)
    {
        if (landsNothing()) {
            landedAfterTheEnd += text;
            return;
        }
        const DisplayState state = drill.inputChanged(viewOf(text));
        completionOwed = state.finished;
        shows(state);
    }
    // A click on a lesson: it starts when the selection changes.
    void lessonClicked(int row)
    {
        if (row == selectedLesson)
            return;
        selectedLesson = row;
        if (!landsNothing())
            shows(drill.selectLesson(row));
    }
    void tick() { shows(drill.tick()); }
    void completionAnswered()
    {
        completionOwed = false;
        selectedLesson = -1;
        shows(drill.restart());
    }

private:
    void shows(const DisplayState& state)
    {
        for (auto [field, value] : {std::pair{&errors, &state.errors}, std::pair{&speed, &state.speed},
                                    std::pair{&minutes, &state.minutes}, std::pair{&line, &state.line}})
            if (*value)
                *field = QString::fromStdU16String(**value);
    }

    PracticeDrill drill;
    int selectedLesson = -1;
};

// What the learner meant to land in the box, from the learner's own keys and
// the habits of the input method as the learner knows them, never from what
// the box or the input method did with them; and what did land, read from
// the box's text as it changes. Every code the learner finished lands its
// character once, in order; a code that was cut or dropped lands nothing;
// letters committed with Return land as letters. Where the rules above let
// something go (rule 2's moment after a code, in which a key may cut it and
// Return's letters may be a cut's; rule 4's finished drill), what was meant
// may not land, but nothing else may land in its place.
class Intent {
public:
    Intent(Kind kind, const CodeTable& table, const TestClock& clock)
        : habits(habitsOf(kind))
        , table(table)
        , clock(clock)
    {
    }

    // The learner's edit of the box: what was put in runs from where it
    // started to where the cursor ended.
    void edited(const QString& text, qsizetype from, qsizetype cursor)
    {
        if (cursor <= from)
            return;
        if (unsure)
            tolerated.push_back({landed.size(), landed.size() + cursor - from});
        landed += text.mid(from, cursor - from);
    }

    // The box cut a code while keys the learner typed after it were still on
    // their way to the input method: it hears of the cut only after them, so
    // they went to the code cut (which may commit, for the box to drop or
    // not) or were lost with it. What they meant may not land, and what
    // lands until the input method has heard of the cut was nobody's choice.
    void cutBehindKeysOnTheirWay()
    {
        for (Meant& entry : meant)
            if (!entry.reached)
                entry.mayBeLost = true;
        unsure = true;
    }
    // Until the learner's next key, the input method may still commit the
    // code cut, late.
    void cutHeard() { unsureUntilNextKey = true; }

    // The learner's keys, as they are pressed with the keyboard in the box.
    // Each gives what it means to land, to be told when the input method
    // has answered it (`reached`).
    using Meaning = std::vector<std::size_t>;
    Meaning letter(QChar key)
    {
        if (!on)
            return typed(QString(key));
        code += key;
        if (habits.commitsAUniqueFourKeyCode && code.size() == 4 && table.complete(code))
            return finish(table.candidate(std::exchange(code, QString())));
        if (code.size() == 5)
            return finish(table.candidate(std::exchange(code, code.right(1)).left(4)));
        return {};
    }
    Meaning space()
    {
        if (!on || code.isEmpty())
            return typed(u" "_s);
        return finish(table.candidate(std::exchange(code, QString())));
    }
    Meaning returnKey()
    {
        if (!on || code.isEmpty())
            return {};
        const Meaning letters = finish(std::exchange(code, QString()));
        returnLetters = letters.front();
        return letters;
    }
    void backspace() { code.chop(1); }
    // A word's code, typed whole: what was in hand was its beginning.
    Meaning word(const QString& characters)
    {
        if (!on)
            return {};
        code.clear();
        return finish(characters);
    }
    // The input method switched off or on, as the learner presses its key.
    void toggle()
    {
        on = !on;
        code.clear();
    }
    // Escape, or a key the input method passes on: the code in hand is gone.
    void cut() { code.clear(); }
    // A key that moves, selects or leaves: one the input method takes
    // mid-code leaves the code in hand, for the learner to finish; one it
    // ends a code with its candidate on lands the candidate.
    Meaning otherKey(const QString& name)
    {
        if (on && !code.isEmpty() && habits.keysItTakes.contains(name))
            return {};
        if (on && !code.isEmpty() && habits.keysThatCommitTheCandidate.contains(name))
            return finish(table.candidate(std::exchange(code, QString())));
        cut();
        return {};
    }
    // The focus leaving the box, a lesson picked: Qt asks the input method
    // to commit first, and what the box showed (a character, never the
    // code's letters) may land, once.
    void cutLandingWhatIsOnShow(const QString& onShow, bool landsNothing)
    {
        code.clear();
        mayLand(onShow, landsNothing);
    }
    // It may come late, before the learner's next key (as when the input
    // method switched off as it answers its key).
    void mayLand(const QString& onShow, bool landsNothing)
    {
        if (!onShow.isEmpty() && !isLetters(onShow) && !landsNothing)
            meant.push_back({onShow, clock.now(), true, true, false, true});
    }
    // Rule 2: right after Return's letters a key or a focus change may be the
    // cut that made them; a lone Ctrl too, as an input method's hot key. The
    // key may come late to the box, and so may they.
    void cutMoment()
    {
        if (returnLetters) {
            Meant& letters = meant[*returnLetters];
            if (!letters.reached || clock.now() - letters.at <= codeGrace + longestAnswer)
                letters.mayBeLost = true;
        }
        returnLetters.reset();
    }
    // The input method has answered the key that meant `meaning`. Rule 2: a
    // key the box gets while a code is on show does nothing; rule 4: from
    // the check that finishes a drill until the default drill is back nothing
    // lands. A key still on its way as the keyboard leaves the box goes with it.
    void reached(const Meaning& meaning, bool codeOnShow, bool landsNothing, bool keyboardInTheBox)
    {
        if (std::exchange(unsureUntilNextKey, false))
            unsure = false;
        for (Meant& entry : meant)
            entry.awaitsNextKey = false;
        for (const std::size_t index : meaning) {
            Meant& entry = meant[index];
            entry.reached = true;
            entry.at = clock.now();
            if ((entry.typed && codeOnShow) || landsNothing || !keyboardInTheBox)
                entry.mayBeLost = true;
            if (landsNothing || !keyboardInTheBox)
                entry.text.clear();
        }
    }

    // What differs from what was meant, as far as it is known by now.
    std::optional<QString> differs()
    {
        while (next < meant.size()) {
            skipTolerated();
            const Meant& entry = meant[next];
            const QStringView rest = QStringView(landed).mid(at);
            const auto after = std::find_if(meant.begin() + static_cast<std::ptrdiff_t>(next) + 1, meant.end(),
                                            [](const Meant& later) { return !later.text.isEmpty(); });
            // What follows has landed in its place, unless it lands after it too
            // (a space typed twice).
            const bool following = after != meant.end() && rest.startsWith(after->text)
                && !(rest.startsWith(entry.text) && rest.mid(entry.text.size()).startsWith(after->text));
            if (entry.text.isEmpty()) {
                ++next;
            } else if (rest.startsWith(entry.text) && !(entry.mayBeLost && following)) {
                at += entry.text.size();
                ++next;
            } else if (entry.mayBeLost && (!rest.isEmpty() || settled(entry))) {
                ++next;
            } else if (rest.isEmpty() && !settled(entry)) {
                break;
            } else {
                return u"\"%1\" was meant next, and \"%2\" landed"_s.arg(entry.text, rest.toString());
            }
        }
        skipTolerated();
        if (at < landed.size())
            return u"\"%1\" landed, and nothing more was meant"_s.arg(QStringView(landed).mid(at).toString());
        return std::nullopt;
    }

    // The longest the soak's input methods take to answer a key.
    static constexpr milliseconds longestAnswer = 60ms;

private:
    struct Meant {
        QString text;
        std::chrono::steady_clock::time_point at; // when the input method answered
        bool mayBeLost;
        bool reached; // the input method has answered
        bool typed;   // a key that types, not a code's commit
        bool awaitsNextKey = false;
    };

    Meaning finish(const QString& characters)
    {
        if (characters.isEmpty())
            return {};
        meant.push_back({characters, clock.now(), false, false, false});
        return {meant.size() - 1};
    }
    Meaning typed(const QString& text)
    {
        meant.push_back({text, clock.now(), false, false, true});
        return {meant.size() - 1};
    }
    // Return's letters wait in the box for a moment before they land.
    bool settled(const Meant& entry) const
    {
        return entry.reached && !entry.awaitsNextKey && clock.now() - entry.at > codeGrace;
    }
    void skipTolerated()
    {
        for (const auto& [from, to] : tolerated)
            if (at >= from && at < to)
                at = to;
    }

    const InputMethodHabits habits;
    const CodeTable& table;
    const TestClock& clock;
    QString code; // the letters typed of the code in hand
    bool on = true;
    std::vector<Meant> meant;
    std::optional<std::size_t> returnLetters;
    std::size_t next = 0; // the first of `meant` not yet found in `landed`
    QString landed;
    qsizetype at = 0;
    bool unsure = false;
    bool unsureUntilNextKey = false;
    std::vector<std::pair<qsizetype, qsizetype>> tolerated; // ranges of `landed`
};

// Calls `seen` with each event that reaches the watched object (every
// object, if none), before it does.
class EventTap : public QObject {
public:
    EventTap(QObject* watched, std::function<void(QObject*, QEvent*)> seen)
        : seen(std::move(seen))
    {
        if (watched)
            watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        seen(watched, event);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> seen;
};

// Plays steps through a fresh window with a simulated input method of one
// kind, and checks every rule after each.
class Session {
public:
    // The steps to play, one at a time, until it gives none.
    using Source = std::function<std::optional<Step>(const Session&)>;

    Session(Kind kind, const CodeTable& table, Source source)
        : source(std::move(source))
        , im(kind, table, f,
             [this](QEvent*) {
                 if (!f.composing().isEmpty())
                     codeSeenAt = f.clock.now();
             })
        , intent(kind, table, f.clock)
    {
        f.timer()->stop(); // the session ticks when its steps say
        im.afterEachAnswer = [this] {
            if (cutHeardAt && im.answered() >= *cutHeardAt) {
                intent.cutHeard();
                cutHeardAt.reset();
            }
        };
        QObject::connect(f.completionMessage(), &CompletionMessage::shown, f.window.get(),
                         [this](QMessageBox* box) { answerTheMessage(box); });
        QApplication::instance()->installEventFilter(&windowSystem);
        // An edit replaces the selection, or goes in at the cursor or just
        // before it; it is told before the window hears of it and may empty
        // the box.
        QObject::connect(f.input(), &QLineEdit::textEdited, f.window.get(), [this](const QString& text) {
            const qsizetype cursor = f.input()->cursorPosition();
            intent.edited(text, selectionBefore >= 0 ? selectionBefore : qMin(cursorBefore, cursor), cursor);
            cursorBefore = cursor;
            selectionBefore = -1;
        });
        QObject::connect(f.input(), &QLineEdit::textChanged, f.window.get(),
                         [this](const QString& text) { judge.boxChanged(text); });
    }

    // Plays the steps until the source runs dry or a rule is broken: what
    // differs from the rules then, if anything.
    std::optional<QString> run()
    {
        while (!failure) {
            const std::optional<Step> step = source(*this);
            if (!step)
                break;
            ++played;
            pass(step->gap);
            // What the time alone settled holds too.
            failure = check();
            if (failure)
                break;
            ++tally[QLatin1String(nameOf(step->act)) + (f.composing().isEmpty() ? u""_s : u" mid-code"_s)];
            act(*step);
            QCoreApplication::processEvents();
            failure = check();
        }
        // What was meant last has been answered and had its moment to land.
        if (!failure && !message) {
            pass(Intent::longestAnswer + codeGrace + 1ms);
            failure = check();
        }
        return failure;
    }

    bool messageUp() const { return message != nullptr; }
    // The learner saw a code in the box lately: it shows one, or did within
    // the moment after it (rule 2). A key then may be one the box cuts the
    // code with, and what it types may be lost.
    bool codeLately() const
    {
        return !f.composing().isEmpty() || (codeSeenAt && f.clock.now() - *codeSeenAt <= codeGrace);
    }
    // Another window has the keyboard.
    bool elsewhere() const { return away; }
    // What the learner sees: the line, what the box holds, where the keyboard is.
    QString line() const { return f.shown("text"); }
    QString typed() const { return f.input()->text(); }
    bool keyboardInTheBox() const { return QApplication::focusWidget() == f.input() && !away; }
    int played = 0;
    int completions = 0;
    // How often each step came, with a code composing or not.
    std::map<QString, int> tally;

private:
    void act(const Step& step)
    {
        // The input method's own key works wherever the keyboard is; in the
        // lesson list a key that types nothing sends the learner back to the box.
        if (step.act != Act::Tick)
            intent.cutMoment();
        // It is a key to the input method too, answered in its turn.
        if (step.act == Act::Toggle) {
            intent.toggle();
            im.press(0ms, [this] {
                intent.mayLand(f.composing(), judge.landsNothing());
                im.toggle();
            });
            return;
        }
        // Away, the keys go to the other window.
        if (away && isKey(step.act))
            return;
        // In the lesson list, keys that type do nothing, and Tab goes back.
        if (QApplication::focusWidget() != f.input() && isKey(step.act)) {
            if (step.act == Act::Tab || step.act == Act::ShiftTab)
                QTest::keyClick(f.list(), step.act == Act::Tab ? Qt::Key_Tab : Qt::Key_Backtab);
            return;
        }
        if (isKey(step.act)) {
            // Pressed now, answered by the input method in its turn.
            const QString word = line().mid(step.arg, 2);
            const Intent::Meaning meaning = mean(step, word);
            im.press(step.delay, [this, step, word, meaning] { keyAnswered(step, word, meaning); });
            return;
        }
        if (step.act == Act::Away || step.act == Act::ListFocus
            || (step.act == Act::ClickLesson && judge.picksAnother(step.arg)))
            intent.cutLandingWhatIsOnShow(f.composing(), judge.landsNothing());
        const auto focusCutOnItsWay = qScopeGuard([this, step] {
            if (step.act == Act::Away || step.act == Act::ListFocus || step.act == Act::ClickLesson)
                cutOnItsWay();
        });
        switch (step.act) {
        case Act::Away:
            if (!away) {
                away = true;
                other.show();
                other.activateWindow();
                if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == &other; }, 1000))
                    failure = u"the other window did not take the keyboard"_s;
            }
            return;
        case Act::Back:
            if (away) {
                away = false;
                f.window->activateWindow();
                if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == f.window.get(); }, 1000))
                    failure = u"the window did not take the keyboard back"_s;
            }
            return;
        case Act::ListFocus:
            if (keyboardInTheBox())
                f.list()->setFocus(Qt::TabFocusReason);
            return;
        case Act::ClickBox:
            if (keyboardInTheBox()) {
                const bool composing = !f.composing().isEmpty();
                f.inputMethod.asked.clear();
                QTest::mouseClick(f.input(), Qt::LeftButton, {},
                                  QPoint(f.input()->width() - 4, f.input()->height() / 2));
                // Rule 3: the input method does not hear of it either.
                if (composing && !f.inputMethod.asked.isEmpty())
                    failure = u"a click in the box while a code composes asked the input method to "_s
                        + f.inputMethod.asked.join(u", "_s);
            }
            return;
        case Act::ClickLesson:
            if (!away) {
                f.clickLesson(step.arg);
                judge.lessonClicked(step.arg);
            }
            return;
        case Act::Recommit:
            return im.recommit();
        case Act::Tick:
            f.tick();
            return judge.tick();
        default:
            return;
        }
    }

    // The input method answers a key pressed with the keyboard in the box.
    // One still on its way as the keyboard leaves the box goes with it (what
    // the input method would do with it elsewhere is not the box's).
    void keyAnswered(const Step& step, const QString& word, const Intent::Meaning& meaning)
    {
        const bool inTheBox = keyboardInTheBox() && !message;
        intent.reached(meaning, codeLately(), judge.landsNothing(), inTheBox);
        if (!inTheBox)
            return intent.cut();
        const std::uint64_t resetsBefore = im.resets();
        dispatch(step, word);
        // Rule 2: a key the box cut a code with has the input method told to
        // forget it. It hears of that after the keys already on their way
        // to it, and forgets what they began too.
        if (im.resets() > resetsBefore) {
            intent.cut();
            cutOnItsWay();
        }
    }

    // Whatever the box asked of the input method as it cut a code waits
    // behind the keys already on their way.
    void cutOnItsWay()
    {
        if (!im.answering())
            return;
        intent.cutBehindKeysOnTheirWay();
        cutHeardAt = im.given();
    }

    void dispatch(const Step& step, const QString& word)
    {
        switch (step.act) {
        case Act::Letter:
            return im.letter(QChar(step.arg));
        case Act::Space:
            return im.space();
        case Act::Return:
            return im.returnKey();
        case Act::Escape:
            return im.escape();
        case Act::Backspace:
            return im.backspace();
        case Act::Home:
            return im.otherKey(fileNameOf(step.act), Qt::Key_Home);
        case Act::End:
            return im.otherKey(fileNameOf(step.act), Qt::Key_End);
        case Act::Left:
            return im.otherKey(fileNameOf(step.act), Qt::Key_Left);
        case Act::Right:
            return im.otherKey(fileNameOf(step.act), Qt::Key_Right);
        case Act::Delete:
            return im.otherKey(fileNameOf(step.act), Qt::Key_Delete);
        case Act::SelectAll:
            return im.otherKey(fileNameOf(step.act), Qt::Key_A, {}, Qt::ControlModifier);
        case Act::ChordEnd:
            return im.otherKey(fileNameOf(step.act), Qt::Key_End, {}, Qt::ControlModifier | Qt::ShiftModifier,
                               step.arg == 0);
        case Act::ShiftTab:
            return im.otherKey(fileNameOf(step.act), Qt::Key_Backtab, {}, Qt::ShiftModifier);
        case Act::Tab:
            return im.otherKey(fileNameOf(step.act), Qt::Key_Tab, u"\t"_s);
        case Act::Shift:
            return im.shift();
        case Act::Toggle:
            return;
        case Act::Word:
            return im.word(word);
        default:
            return;
        }
    }

    // What the learner means by a key pressed with the keyboard in the box.
    Intent::Meaning mean(const Step& step, const QString& word)
    {
        switch (step.act) {
        case Act::Letter:
            return intent.letter(QChar(step.arg));
        case Act::Space:
            return intent.space();
        case Act::Return:
            return intent.returnKey();
        case Act::Backspace:
            intent.backspace();
            return {};
        case Act::Word:
            return intent.word(word);
        case Act::Escape:
            intent.cut();
            return {};
        case Act::Home:
        case Act::End:
        case Act::Left:
        case Act::Right:
        case Act::Delete:
        case Act::SelectAll:
        case Act::ChordEnd:
        case Act::ShiftTab:
        case Act::Tab:
            return intent.otherKey(fileNameOf(step.act));
        default:
            return {};
        }
    }

    // Time passes, the input method answering the keys due meanwhile at
    // their moments; for the window's event loop too, unless the completion
    // message holds it.
    void pass(milliseconds time, bool eventLoop = true)
    {
        const auto until = f.clock.now() + time;
        const auto moveTo = [&](std::chrono::steady_clock::time_point then) {
            const auto by = std::chrono::duration_cast<milliseconds>(then - f.clock.now());
            eventLoop ? f.wait(by) : f.clock.advance(by);
        };
        while (const auto due = im.nextAnswer()) {
            if (*due > until)
                break;
            moveTo(std::max(*due, f.clock.now()));
            im.answerDue();
            if (eventLoop)
                QCoreApplication::processEvents();
        }
        moveTo(until);
    }

    // While the message is up, the steps are keys and clicks to it (rule 4).
    void answerTheMessage(QMessageBox* box)
    {
        message = box;
        // The message takes the keyboard: a code begun as the drill finished is gone.
        intent.cutLandingWhatIsOnShow({}, true);
        const auto shownAt = f.clock.now();
        while (message && !failure) {
            const std::optional<Step> step = source(*this);
            if (!step) {
                box->button(QMessageBox::Ok)->click(); // nothing is left to play: let the window go on
                answered();
                return;
            }
            ++played;
            pass(step->gap, false);
            if (step->act == Act::AnswerClick) {
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                answered();
            } else if (step->act == Act::AnswerKey) {
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key(step->arg));
                // Its OK takes Return, Space and Escape; other keys do nothing.
                if (step->arg != Qt::Key_G && f.clock.now() - shownAt >= deafMoment)
                    answered();
            }
            const bool up = box->isVisible();
            if (up != (message != nullptr))
                failure = up ? u"the completion message is still up"_s : u"the completion message is gone"_s;
        }
        // A broken rule ends the session: the message must not stay up for ever.
        if (box->isVisible())
            box->button(QMessageBox::Ok)->click();
    }
    void answered()
    {
        message = nullptr;
        justAnswered = true;
        ++completions;
        judge.completionAnswered();
    }

    std::optional<QString> check()
    {
        const auto differs = [](const char* what, const QString& shown, const QString& wanted) {
            return u"%1 shows \"%2\", wanted \"%3\""_s.arg(QLatin1String(what), shown, wanted);
        };
        if (judge.completionOwed)
            return u"the completion message did not come up"_s;
        // After the message the window takes the keyboard back, as soon as the window system lets it.
        if (std::exchange(justAnswered, false)
            && !QTest::qWaitFor([this] { return QApplication::focusWidget() == f.input(); }, 1000))
            return u"the focus is not in the box after the message"_s;
        if (!judge.landedAfterTheEnd.isEmpty())
            return u"\"%1\" landed after the drill was finished"_s.arg(judge.landedAfterTheEnd);
        for (const auto& [label, value] : {std::pair{"text", judge.line}, std::pair{"texterror", judge.errors},
                                           std::pair{"inputsd", judge.speed}, std::pair{"totletime", judge.minutes}})
            if (f.shown(label) != value)
                return differs(label, f.shown(label), value);
        // Rule 1, once a cut has settled.
        if (keyboardInTheBox() && !im.answering() && im.holdsCode()) {
            if (f.composing().isEmpty())
                return u"the input method holds a code the box does not show"_s;
            if (f.composing() != im.onShow())
                return differs("the box's composition", f.composing(), im.onShow());
        }
        if (im.switchedItself())
            return u"the input method switched itself to Latin letters: it was reset while Shift was down"_s;
        if (const std::optional<QString> differs = intent.differs())
            return u"what the learner meant: "_s + *differs;
        return std::nullopt;
    }

    Source source;
    FormmainFixture f;
    SimulatedInputMethod im;
    Judge judge;
    Intent intent;
    // Where the cursor and the selection were before the edit at hand: as
    // the event that makes it arrives, or where an edit made within it (the
    // box landing letters it held back) ended.
    qsizetype cursorBefore = 0, selectionBefore = -1;
    EventTap edits{f.input(), [this](QObject*, QEvent* event) {
                       if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod) {
                           cursorBefore = f.input()->cursorPosition();
                           selectionBefore = f.input()->selectionStart();
                       }
                   }};
    // The window system takes its time to put a message on screen.
    EventTap windowSystem{nullptr, [this](QObject* watched, QEvent* event) {
                              if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
                                  f.clock.advance(300ms);
                          }};
    QWidget other; // another program's window
    QMessageBox* message = nullptr;
    bool justAnswered = false;
    std::optional<std::uint64_t> cutHeardAt; // what the input method has answered by then
    bool away = false;                       // another window has the keyboard
    // When the box last showed a composition, as an event reached it.
    std::optional<std::chrono::steady_clock::time_point> codeSeenAt;
    std::optional<QString> failure;
};

// The learner's next steps: mostly the code of the line's next character and
// a space, now and then anything else that can happen.
class Learner {
public:
    Learner(unsigned seed, const CodeTable& table)
        : random(seed)
        , table(table)
    {
    }

    Step next(const Session& session)
    {
        const milliseconds gap = randomGap();
        if (session.messageUp()) {
            static const int keys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape, Qt::Key_G};
            return pick(0, 9) == 0 ? Step{Act::AnswerClick, 0, gap} : Step{Act::AnswerKey, keys[pick(0, 3)], gap};
        }
        // Mostly the code on its way, key by key; now and then something
        // else cuts in, after which the learner may or may not go on with
        // it. Every other few hundred steps the learner types with care, long
        // enough to finish a lesson now and then.
        careful = ++steps / 400 % 2 == 0;
        // The input method switched off is soon switched on again, and the
        // learner soon comes back to the box from elsewhere.
        if (inputMethodOff && pick(0, 2) == 0)
            return remember({Act::Toggle, 0, gap});
        if (!session.keyboardInTheBox() && pick(0, 2) == 0)
            return remember({session.elsewhere() ? Act::Back : Act::Tab, 0, gap});
        if (!planned.empty() && pick(0, careful ? 60 : 5) > 0) {
            Step step = planned.front();
            planned.pop_front();
            step.gap = gap;
            return remember(step);
        }
        if (!planned.empty() && pick(0, 1) == 0)
            planned.clear();
        // Right after a code ends with nothing landed, something that would
        // land or move, on either side of the moment the box keeps the code on show.
        if (endsACode(last) && pick(0, 1) == 0) {
            static const Act probes[] = {Act::Home,      Act::Backspace, Act::Space, Act::Return,  Act::Delete,
                                         Act::ListFocus, Act::Left,      Act::Shift, Act::Recommit};
            static const milliseconds edges[] = {0ms, 1ms, codeGrace - 1ms, codeGrace, codeGrace + 1ms};
            return remember(
                {probes[pick(0, int(std::size(probes)) - 1)], 0, edges[pick(0, int(std::size(edges)) - 1)]});
        }
        return remember(anything(session, gap));
    }

private:
    Step anything(const Session& session, milliseconds gap)
    {
        const QString line = session.line();
        const int roll = careful ? pick(0, 1999) / 2 : pick(0, 999);
        if ((roll < 800 || (careful && roll % 25 != 0)) && planned.empty() && !line.isEmpty()) {
            const qsizetype typed = qMin(session.typed().size(), line.size() - 1);
            const qsizetype wanted = pick(0, 19) == 0 ? pick(0, int(line.size()) - 1) : typed;
            const QString code = table.codeOf(line.at(wanted));
            for (const QChar letter : code.mid(1))
                planned.push_back({Act::Letter, letter.unicode()});
            planned.push_back({Act::Space});
            return {Act::Letter, code.front().unicode(), gap};
        }
        if (roll < 800)
            return {Act::Tick, 0, gap};
        if (roll < 815)
            return {Act::ClickLesson, pick(0, 3) == 0 ? pick(0, 8) : pick(3, 7), gap};
        if (roll < 830)
            return {Act::Word, pick(0, 8), gap};
        static const Act others[] = {
            Act::Return,    Act::Escape,   Act::Backspace, Act::Home, Act::End,   Act::Left,   Act::Right, Act::Delete,
            Act::SelectAll, Act::ChordEnd, Act::ShiftTab,  Act::Tab,  Act::Shift, Act::Toggle, Act::Away,  Act::Back,
            Act::ListFocus, Act::ClickBox, Act::Recommit,  Act::Tick, Act::Tick,  Act::Tick};
        const Act act = others[pick(0, int(std::size(others)) - 1)];
        return {act, act == Act::ChordEnd ? pick(0, 1) : 0, gap};
    }

    // Steps after which an input method may have ended a code with nothing landed yet.
    static bool endsACode(Act act)
    {
        return act == Act::Return || act == Act::Escape || act == Act::Backspace || act == Act::Toggle
            || (act >= Act::Home && act <= Act::Tab) || (act >= Act::Away && act <= Act::ClickLesson);
    }
    Step remember(Step step)
    {
        // Now and then the input method takes its time to answer a key.
        if (isKey(step.act) && step.act != Act::Toggle && pick(0, 2) == 0)
            step.delay = milliseconds(pick(1, int(Intent::longestAnswer.count())));
        last = step.act;
        inputMethodOff = inputMethodOff != (step.act == Act::Toggle);
        return step;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // The time before a step: on both sides of the box's moment after a code
    // and of the message's deaf moment, or anything up to half a second.
    milliseconds randomGap()
    {
        static const milliseconds edges[] = {
            0ms, 1ms, codeGrace - 1ms, codeGrace, codeGrace + 1ms, deafMoment - 1ms, deafMoment, deafMoment + 1ms};
        if (pick(0, 3) == 0)
            return edges[pick(0, int(std::size(edges)) - 1)];
        return milliseconds(pick(0, 500));
    }

    std::mt19937 random;
    const CodeTable& table;
    std::deque<Step> planned;
    Act last = Act::Tick;
    int steps = 0;
    bool careful = false;
    bool inputMethodOff = false;
};

// Plays `steps` through a fresh window: the rule they break, if any.
std::optional<QString> replay(Kind kind, const CodeTable& table, const std::vector<Step>& steps)
{
    std::size_t at = 0;
    Session session(kind, table, [&](const Session&) {
        return at < steps.size() ? std::optional<Step>(steps[at++]) : std::nullopt;
    });
    return session.run();
}

// A shorter sequence that still breaks a rule: the shortest tail that does,
// then each step left out in turn where it still does without it.
std::vector<Step> shrink(Kind kind, const CodeTable& table, std::vector<Step> steps)
{
    for (std::size_t tail = 4; tail < steps.size(); tail *= 2) {
        const std::vector<Step> shorter(steps.end() - static_cast<std::ptrdiff_t>(tail), steps.end());
        if (replay(kind, table, shorter)) {
            steps = shorter;
            break;
        }
    }
    for (std::size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2)
        for (std::size_t at = 0; at + chunk <= steps.size();) {
            std::vector<Step> without = steps;
            without.erase(without.begin() + static_cast<std::ptrdiff_t>(at),
                          without.begin() + static_cast<std::ptrdiff_t>(at + chunk));
            if (replay(kind, table, without))
                steps = without;
            else
                at += chunk;
        }
    return steps;
}

} // namespace

class InputMethodSoakTest : public QObject {
    Q_OBJECT

private slots:
    void everyOrderAndEveryGap_data();
    void everyOrderAndEveryGap();
};

void InputMethodSoakTest::everyOrderAndEveryGap_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("fcitx5's table") << Kind::Fcitx5Table;
    QTest::newRow("IBus's table") << Kind::IBusTable;
    QTest::newRow("a Windows input method") << Kind::WindowsIme;
}

void InputMethodSoakTest::everyOrderAndEveryGap()
{
    QFETCH(Kind, kind);
    const char* name = QTest::currentDataTag();
    constexpr int stepsOfEachKind = 20000;
    const unsigned seed = qEnvironmentVariableIsSet("KESTROVA_SOAK_SEED")
        ? static_cast<unsigned>(qEnvironmentVariableIntValue("KESTROVA_SOAK_SEED"))
        : 20261214u;
    const CodeTable table;
    Learner learner(seed, table);
    std::vector<Step> played;
    int completions = 0;
    std::map<QString, int> tally;
    std::optional<QString> failure;
    {
        Session session(kind, table, [&](const Session& current) -> std::optional<Step> {
            if (current.played >= stepsOfEachKind)
                return std::nullopt;
            played.push_back(learner.next(current));
            return played.back();
        });
        failure = session.run();
        completions = session.completions;
        tally = session.tally;
    }
    if (failure) {
        const std::vector<Step> shortest = shrink(kind, table, played);
        std::printf("input method soak: seed %u, %s: after %zu steps, %s\nshortest sequence found (%zu steps):\n", seed,
                    name, played.size(), qPrintable(*failure), shortest.size());
        for (const Step& step : shortest)
            std::printf("  %s\n", qPrintable(describe(step)));
        QFAIL(qPrintable(replay(kind, table, shortest).value_or(*failure)));
    }
    std::printf("input method soak: seed %u, %s: %zu steps, %d completion messages answered:", seed, name,
                played.size(), completions);
    for (const auto& [step, count] : tally)
        std::printf(" %d %s;", count, qPrintable(step));
    std::printf("\n");
    QVERIFY(completions > 0);
}

QTEST_MAIN(InputMethodSoakTest)
#include "input_method_soak_test.moc"
