// SPDX-License-Identifier: GPL-3.0-or-later
// The input box's rules, case by case: what an input method and a learner
// send, in the order and at the moments the window gets it, and what the box
// must do with each event. The cases come from the end-to-end runs and the
// soak that found them; each answer is what the learner meant, event by event.
#include "input_box_rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using std::chrono::milliseconds;

using Action = InputBoxRules::Action;
using Actions = InputBoxRules::Actions;
using Key = InputBoxRules::Key;
using Modifiers = InputBoxRules::Modifiers;
using Time = InputBoxRules::Time;

namespace {

// When each case begins.
const Time start = Time{} + 1h;

std::string utf8(const std::u16string& text)
{
    std::string out;
    for (const char16_t c : text) {
        if (c < 0x20 || c == 0x7f)
            out += "\\x" + std::to_string(c);
        else if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
            out += {static_cast<char>(0xc0 | c >> 6), static_cast<char>(0x80 | (c & 0x3f))};
        else
            out += {static_cast<char>(0xe0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3f)),
                    static_cast<char>(0x80 | (c & 0x3f))};
    }
    return out;
}

std::string keyName(Key key)
{
    static const char* names[] = {"Shift", "Ctrl", "Alt", "the logo key", "Caps Lock", "Return", "Undo", "Home"};
    return names[static_cast<int>(key)];
}

// One event, as the front end tells it to the rules.
struct Event {
    std::string said;
    std::function<Actions(InputBoxRules&, Time)> tell;
};

Event composes(std::u16string preedit)
{
    auto tell = [preedit](InputBoxRules& rules, Time now) { return rules.inputMethodSent({{}, preedit}, now, {}); };
    return {"composes \"" + utf8(preedit) + "\"", std::move(tell)};
}
Event commits(std::u16string commit, std::u16string preedit = {})
{
    return {"commits \"" + utf8(commit) + "\"" + (preedit.empty() ? "" : ", composing \"" + utf8(preedit) + "\""),
            [commit, preedit](InputBoxRules& rules, Time now) {
                return rules.inputMethodSent({commit, preedit}, now, {});
            }};
}
// A key as a keyboard sends it: each event with the modifiers down before it.
Event press(Key key, Modifiers held = {})
{
    return {"presses " + keyName(key) + (held.any() ? " in a chord" : ""),
            [key, held](InputBoxRules& rules, Time now) { return rules.keyPressed(key, held, now); }};
}
Event release(Key key, Modifiers held = {})
{
    return {"lets go of " + keyName(key),
            [key, held](InputBoxRules& rules, Time now) { return rules.keyReleased(key, held, now); }};
}
const Event focusLeaves{"the focus leaves", [](InputBoxRules& rules, Time now) { return rules.focusLeaving(now); }};
const Event focusComesByMouse{"the focus comes back",
                              [](InputBoxRules& rules, Time now) { return rules.focusCame(false, now); }};
const Event focusComesByTab{"the focus comes back by Tab",
                            [](InputBoxRules& rules, Time now) { return rules.focusCame(true, now); }};
const Event click{"a click in the box", [](InputBoxRules& rules, Time now) { return rules.mouseInTheBox(now); }};
const Event contextMenu{"the context menu", [](InputBoxRules& rules, Time now) { return rules.contextMenu(now); }};
const Event lessonChosen{"a lesson chosen",
                         [](InputBoxRules& rules, Time now) { return rules.compositionDropped(now); }};
const Event lineJudged{"the line judged, the drill going on",
                       [](InputBoxRules& rules, Time) { return rules.emptyBox(true); }};
const Event drillFinished{"the drill's last line judged",
                          [](InputBoxRules& rules, Time) { return rules.emptyBox(false); }};
const Event timePasses{"time passes", [](InputBoxRules& rules, Time now) { return rules.timePassed(now); }};

const Modifiers shift{.shift = true};
const Modifiers control{.control = true};
const Modifiers controlShift{.shift = true, .control = true};

// What the box does.
const Action swallow{Action::Kind::Swallow};
const Action cutTheComposition{Action::Kind::ShowComposition};
const Action forget{Action::Kind::ForgetCode};
const Action emptyTheBox{Action::Kind::EmptyBox};
const Action emptyTheBoxUnheard{Action::Kind::EmptyBoxUnheard};
const Action focusWithoutSelecting{Action::Kind::FocusWithoutSelecting};
Action landInstead(std::u16string commit)
{
    return {Action::Kind::LandInstead, std::move(commit)};
}
// A commit dropped whole: the event lands nothing.
const Action landNothing = landInstead(u"");
Action land(std::u16string text)
{
    return {Action::Kind::Land, std::move(text)};
}
Action showAgain(std::u16string composition)
{
    return {Action::Kind::ShowComposition, std::move(composition)};
}
// The code's moment after it left the box ends `after` it began.
Action wakeAt(milliseconds at)
{
    return {Action::Kind::WakeAt, {}, start + at};
}
const Action wakeAfterTheGrace = wakeAt(InputBoxRules::codeGrace);

struct Step {
    milliseconds at; // from the case's start
    Event event;
    Actions answer;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

const char* kindName(Action::Kind kind)
{
    static const char* names[] = {
        "Swallow",         "LandInstead",           "Land",  "ShowComposition", "ForgetCode", "EmptyBox",
        "EmptyBoxUnheard", "FocusWithoutSelecting", "WakeAt"};
    return names[static_cast<int>(kind)];
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

} // namespace

void PrintTo(const Action& action, std::ostream* out)
{
    *out << kindName(action.kind);
    if (!action.text.empty() || action.kind == Action::Kind::LandInstead)
        *out << " \"" << utf8(action.text) << "\"";
    if (action.kind == Action::Kind::WakeAt)
        *out << " at " << std::chrono::duration_cast<milliseconds>(action.at - start).count() << " ms";
}

class InputBoxRulesTest : public testing::TestWithParam<Case> { };

TEST_P(InputBoxRulesTest, Answers)
{
    InputBoxRules rules;
    for (const Step& step : GetParam().steps)
        EXPECT_EQ(step.event.tell(rules, start + step.at), step.answer)
            << "at " << step.at.count() << " ms the input method or the learner " << step.event.said;
}

// 一 is typed; 丁 composes, shown as its code (fcitx5's table, Rime) or as
// the character (IBus's table). Then something cuts it short, in the order
// the input methods and Qt deliver it; then typing goes on.
const Case cuts[] = {
    // A key the input method passes on while a code composes does nothing:
    // no cursor moved, nothing selected, no focus gone, nothing committed;
    // the code is gone, in the box and in the input method. (Home, End,
    // Left, Delete, Tab: fcitx5 commits nothing, IBus's table keeps the
    // code on show.)
    {"AKeyPassedOnMidCode",
     {{0ms, composes(u"sgh"), {}},
      {10ms, press(Key::Other), {cutTheComposition, forget, swallow}},
      {20ms, release(Key::Other), {}},
      {30ms, composes(u"dnv"), {}},
      {40ms, commits(u"万"), {}}}},
    // IBus commits again, late, what it was cut short on: it lands nothing,
    // until the learner types anything new.
    {"ACutCharacterCommittedAgainLate",
     {{0ms, composes(u"丁"), {}},
      {10ms, press(Key::Other), {cutTheComposition, forget, swallow}},
      {20ms, commits(u"丁"), {landNothing}},
      {30ms, commits(u"丁"), {landNothing}},
      {40ms, press(Key::Other), {}},
      {50ms, commits(u"丁"), {}}}},
    // Ctrl+A: the reset waits for Ctrl to be let go of.
    {"ControlAMidCode",
     {{0ms, composes(u"丁"), {}},
      {10ms, press(Key::Control), {swallow}},
      {11ms, press(Key::Other, control), {cutTheComposition, swallow}},
      {12ms, release(Key::Other, control), {}},
      {13ms, release(Key::Control, control), {forget}},
      {30ms, composes(u"dnv"), {}},
      {40ms, commits(u"万"), {}}}},
    // A click makes a line edit commit the composition itself, and some
    // input methods then commit it a second time.
    {"AClickMidCode",
     {{0ms, composes(u"丁"), {}},
      {10ms, click, {swallow}},
      {20ms, click, {swallow}},
      {30ms, commits(u"丁"), {}},
      {40ms, click, {}}}},
    // The letters first, then the click that made the browser commit them
    // (Chromium): they never land, and the input method forgets the code.
    {"TheLettersThenAClick",
     {{0ms, composes(u"sgh"), {}},
      {10ms, commits(u"sgh"), {wakeAt(160ms), landNothing}},
      {12ms, click, {forget}},
      {13ms, click, {}},
      {160ms, timePasses, {}},
      {170ms, commits(u"sgh"), {landNothing}},
      {200ms, composes(u"dnv"), {}},
      {210ms, commits(u"万"), {}}}},
    // IBus's table hides the code, keeping it, and passes the key on.
    {"HomeAsTheCodeHides",
     {{0ms, composes(u"丁"), {}},
      {10ms, composes(u""), {wakeAt(160ms)}},
      {10ms, press(Key::Other), {forget, swallow}},
      {200ms, composes(u"dnv"), {}}}},
    // A modifier alone ends nothing: a key right after it still belongs to
    // the code given up.
    {"HomeAfterShiftAsTheCodeIsGivenUp",
     {{0ms, composes(u"sgh"), {}},
      {0ms, composes(u""), {wakeAfterTheGrace}},
      {100ms, press(Key::Shift), {swallow}},
      {100ms, release(Key::Shift, shift), {}},
      {149ms, press(Key::Other), {forget, swallow}}}},
    // Given up a while ago, the code is gone: a key does what it does.
    {"AKeyOnceTheCodeIsLongGone",
     {{0ms, composes(u"丁"), {}}, {0ms, composes(u""), {wakeAfterTheGrace}}, {150ms, press(Key::Other), {}}}},
    // fcitx5 on Home, End, Delete: the code's letters as they stand, then the key.
    {"TheLettersThenTheKey",
     {{0ms, composes(u"sgh"), {}},
      {10ms, commits(u"sgh"), {wakeAt(160ms), landNothing}},
      {10ms, press(Key::Other), {forget, swallow}},
      {160ms, timePasses, {}},
      {200ms, composes(u"dnv"), {}},
      {210ms, commits(u"万"), {}}}},
    // The letters, then the Ctrl of the Ctrl+Space that committed them
    // (fcitx5 switched off on Wayland).
    {"TheLettersThenControl",
     {{0ms, composes(u"sgh"), {}},
      {10ms, commits(u"sgh"), {wakeAt(160ms), landNothing}},
      {20ms, press(Key::Control), {swallow}},
      {30ms, release(Key::Control, control), {}},
      {160ms, timePasses, {}},
      {170ms, commits(u"sgh"), {landNothing}}}},
    // The key first, then the letters (fcitx5 switched off with Ctrl+Space
    // on X11); the soak shrank it to "letter j, toggle".
    {"TheKeyThenTheLetters",
     {{0ms, composes(u"j"), {}},
      {10ms, press(Key::Control), {swallow}},
      {10ms, commits(u"j"), {landNothing}},
      {20ms, release(Key::Control, control), {}},
      {300ms, timePasses, {}}}},
    // The keyboard leaves the box, then the letters come (fcitx5's module
    // commits them, and its daemon too).
    {"TheFocusThenTheLetters",
     {{0ms, composes(u"sgh"), {}},
      {10ms, focusLeaves, {cutTheComposition, forget}},
      {10ms, focusLeaves, {}},
      {11ms, commits(u"sgh"), {landNothing}},
      {12ms, commits(u"sgh"), {landNothing}},
      {500ms, focusComesByMouse, {}},
      {510ms, composes(u"dnv"), {}},
      {520ms, commits(u"万"), {}}}},
    // The browser ends the composition empty as the window loses the
    // keyboard, then fcitx5 commits the letters (Firefox).
    {"TheCodeGoneThenTheFocusThenTheLetters",
     {{0ms, composes(u"sgh"), {}},
      {10ms, composes(u""), {wakeAt(160ms)}},
      {11ms, focusLeaves, {forget}},
      {12ms, commits(u"sgh"), {landNothing}},
      {500ms, focusComesByMouse, {}},
      {510ms, composes(u"dnv"), {}},
      {520ms, commits(u"万"), {}}}},
    // The letters come just before the focus goes (Rime through IBus: Qt
    // asks it to commit first).
    {"TheLettersThenTheFocus",
     {{0ms, composes(u"sgh"), {}},
      {10ms, commits(u"sgh"), {wakeAt(160ms), landNothing}},
      {10ms, focusLeaves, {forget}},
      {160ms, timePasses, {}},
      {170ms, commits(u"sgh"), {landNothing}}}},
    // The character committed as the focus goes (IBus's table) lands once.
    {"TheCharacterThenTheFocus", {{0ms, composes(u"丁"), {}}, {10ms, commits(u"丁"), {}}, {10ms, focusLeaves, {}}}},
    // With no code on show, letters are typed as they stand (an input
    // method in its Latin mode).
    {"LettersWithNoCode", {{0ms, commits(u"abc"), {}}, {300ms, timePasses, {}}}},
    // Return commits what the input method commits: its letters too, once
    // the moment in which a cut could follow them is over.
    {"Return",
     {{0ms, composes(u"sgh"), {}},
      {10ms, commits(u"sgh"), {wakeAt(160ms), landNothing}},
      {159ms, timePasses, {}},
      {160ms, timePasses, {land(u"sgh")}},
      {170ms, timePasses, {}}}},
    // Any event after the moment lands them first.
    {"ReturnThenAKeyJustAfterTheMoment",
     {{0ms, composes(u"sgh"), {}},
      {0ms, commits(u"sgh"), {wakeAfterTheGrace, landNothing}},
      {150ms, press(Key::Other), {land(u"sgh")}}}},
    {"ReturnThenAKeyJustInsideTheMoment",
     {{0ms, composes(u"sgh"), {}},
      {0ms, commits(u"sgh"), {wakeAfterTheGrace, landNothing}},
      {149ms, press(Key::Other), {forget, swallow}},
      {150ms, timePasses, {}}}},
    // IBus's table hides the character it showed, then commits the letters.
    {"ReturnTheCharacterOnShow",
     {{0ms, composes(u"丁"), {}},
      {10ms, composes(u""), {wakeAt(160ms)}},
      {20ms, commits(u"sgh"), {wakeAt(170ms), landNothing}},
      {170ms, timePasses, {land(u"sgh")}}}},
    // Return's letters are the learner's choice, whatever Shift does after them.
    {"ReturnThenShiftAlone",
     {{0ms, composes(u"sgh"), {}},
      {0ms, commits(u"sgh"), {wakeAfterTheGrace, landNothing}},
      {100ms, press(Key::Shift), {swallow}},
      {110ms, release(Key::Shift, shift), {}},
      {150ms, timePasses, {land(u"sgh")}}}},
    // The input method goes on after the letters: they land at once.
    {"ReturnAndTheNextCodeAtOnce",
     {{0ms, composes(u"sgh"), {}},
      {0ms, commits(u"sgh"), {wakeAfterTheGrace, landNothing}},
      {20ms, composes(u"s"), {land(u"sgh")}},
      {200ms, commits(u"丁"), {}}}},
    {"ReturnAndTheNextCodeInOneEvent", {{0ms, composes(u"sgh"), {}}, {0ms, commits(u"sgh", u"s"), {}}}},
    // Shift alone mid-code is the learner's own key, not a cut.
    {"ShiftAloneThenReturn",
     {{0ms, composes(u"sgh"), {}},
      {10ms, press(Key::Shift), {swallow}},
      {20ms, release(Key::Shift, shift), {}},
      {30ms, commits(u"sgh"), {wakeAt(180ms), landNothing}},
      {180ms, timePasses, {land(u"sgh")}}}},
    // Caps Lock mid-code is no learner's choice of the letters either.
    {"CapsLockThenTheLetters",
     {{0ms, composes(u"sgh"), {}},
      {10ms, press(Key::OtherModifier), {swallow}},
      {20ms, commits(u"sgh"), {landNothing}},
      {300ms, timePasses, {}}}},
    // A composition that changes after a hot key is the learner's again.
    {"AHotKeyThenTheCodeGoesOn",
     {{0ms, composes(u"sg"), {}},
      {10ms, press(Key::Alt), {swallow}},
      {20ms, composes(u"sgh"), {}},
      {30ms, commits(u"sgh"), {wakeAt(180ms), landNothing}},
      {180ms, timePasses, {land(u"sgh")}}}},
};

// IBus's table hides its code and passes a chord's key on. Told to forget the
// code while a modifier is still down, it would take the modifier's release
// for a key of its own (Shift's, for its switch to Latin letters): the
// learner's next code would land as its letters.
const Case chords[] = {
    {"ShiftTab",
     {{0ms, composes(u"丁"), {}},
      {0ms, composes(u""), {wakeAfterTheGrace}},
      {10ms, press(Key::Shift), {swallow}},
      {20ms, press(Key::Other, shift), {swallow}},
      {30ms, release(Key::Other, shift), {}},
      {40ms, release(Key::Shift, shift), {forget}},
      // The next code, a modifier alone in its middle.
      {50ms, composes(u"d"), {}},
      {60ms, press(Key::Shift), {swallow}},
      {70ms, release(Key::Shift, shift), {}},
      {80ms, composes(u"dnv"), {}},
      {90ms, commits(u"万"), {}}}},
    // The soak shrank it to "letter p, Ctrl+Shift+End (Ctrl first)".
    {"ControlShiftEndControlLetGoFirst",
     {{0ms, composes(u"丁"), {}},
      {0ms, composes(u""), {wakeAfterTheGrace}},
      {10ms, press(Key::Control), {swallow}},
      {11ms, press(Key::Shift, control), {swallow}},
      {12ms, press(Key::Other, controlShift), {swallow}},
      {13ms, release(Key::Other, controlShift), {}},
      {14ms, release(Key::Control, controlShift), {}},
      {15ms, release(Key::Shift, shift), {forget}}}},
    {"ControlShiftEndShiftLetGoFirst",
     {{0ms, composes(u"丁"), {}},
      {0ms, composes(u""), {wakeAfterTheGrace}},
      {10ms, press(Key::Control), {swallow}},
      {11ms, press(Key::Shift, control), {swallow}},
      {12ms, press(Key::Other, controlShift), {swallow}},
      {13ms, release(Key::Other, controlShift), {}},
      {14ms, release(Key::Shift, controlShift), {}},
      {15ms, release(Key::Control, control), {forget}}}},
    // A window system that tells a release with the modifiers as they are after it.
    {"ShiftTabReleasesToldAfterTheKey",
     {{0ms, composes(u"丁"), {}},
      {10ms, press(Key::Other, shift), {cutTheComposition, swallow}},
      {20ms, release(Key::Other, shift), {}},
      {30ms, release(Key::Shift), {forget}}}},
    // The input method takes Ctrl's release itself: no reset is owed any
    // more once the learner types on with every modifier up, and none comes
    // in the middle of the next code.
    {"ControlEndControlsReleaseTheInputMethods",
     {{0ms, composes(u"丁"), {}},
      {0ms, composes(u""), {wakeAfterTheGrace}},
      {10ms, press(Key::Control), {swallow}},
      {11ms, press(Key::Other, control), {swallow}},
      {12ms, release(Key::Other, control), {}},
      {20ms, composes(u"d"), {}},
      {30ms, press(Key::Shift), {swallow}},
      {40ms, release(Key::Shift, shift), {}},
      {50ms, commits(u"万"), {}}}},
    // The focus leaving settles what is owed at once.
    {"TheFocusLeavesWithAResetOwed",
     {{0ms, composes(u"丁"), {}},
      {10ms, press(Key::Other, shift), {cutTheComposition, swallow}},
      {20ms, focusLeaves, {forget}},
      {30ms, release(Key::Shift, shift), {}}}},
};

// What the window asks of the box.
const Case window[] = {
    // Once the lesson has started, input methods commit a composition cut
    // short not at all, once, or twice (their Qt module and their daemon).
    // A modifier alone in between types nothing.
    {"ALessonChosenMidCode",
     {{0ms, composes(u"下"), {}},
      {10ms, lessonChosen, {cutTheComposition, forget}},
      {20ms, press(Key::Shift), {}},
      {30ms, release(Key::Shift, shift), {}},
      {40ms, commits(u"下"), {landNothing}},
      {50ms, commits(u"下"), {landNothing}},
      {60ms, commits(u"，"), {}},
      {70ms, composes(u"g"), {}},
      {80ms, commits(u"一"), {}},
      {90ms, commits(u"下"), {}}}},
    {"ALessonChosenAsReturnsLettersWait",
     {{0ms, composes(u"sgh"), {}},
      {0ms, commits(u"sgh"), {wakeAfterTheGrace, landNothing}},
      {10ms, lessonChosen, {forget}},
      {150ms, timePasses, {}},
      {160ms, commits(u"sgh"), {landNothing}}}},
    {"ALessonChosenWithNoCode", {{0ms, commits(u"一"), {}}, {10ms, lessonChosen, {forget}}}},
    // A table committing 下 with the first key of the next code: the box
    // judged and emptied tells the input method nothing, or it would forget
    // the code the learner has begun; and nothing can undo the judged line
    // back, until the box is next emptied.
    {"ALineJudgedAsTheNextCodeBegins",
     {{0ms, commits(u"下", u"a"), {}},
      {0ms, lineJudged, {emptyTheBoxUnheard, showAgain(u"a")}},
      {10ms, press(Key::UndoOrRedo, control), {swallow}},
      {20ms, contextMenu, {swallow}},
      {30ms, composes(u"ah"), {}},
      {40ms, commits(u"邪"), {}},
      {50ms, press(Key::UndoOrRedo, control), {swallow}},
      {60ms, commits(u"互巧上忐卡叔督止些"), {}},
      {60ms, lineJudged, {emptyTheBox}},
      {70ms, press(Key::UndoOrRedo, control), {}},
      {80ms, contextMenu, {}}}},
    // Return's letters make the line whole as the next code begins: they
    // land, the line is judged, and the code goes on into the next line.
    {"ReturnsLettersMakeTheLineWholeAsTheNextCodeBegins",
     {{0ms, composes(u"sgh"), {}},
      {0ms, commits(u"sgh"), {wakeAfterTheGrace, landNothing}},
      {20ms, composes(u"a"), {land(u"sgh")}},
      {20ms, lineJudged, {emptyTheBoxUnheard, showAgain(u"a")}}}},
    {"ALineJudgedWithNoCode",
     {{0ms, commits(u"一丁万工丐功鄢正焉下"), {}}, {0ms, lineJudged, {emptyTheBox}}, {10ms, contextMenu, {}}}},
    // Once the drill is over a code composing belongs to no drill.
    {"TheDrillFinishedAsTheNextCodeBegins", {{0ms, commits(u"经", u"a"), {}}, {0ms, drillFinished, {emptyTheBox}}}},
    // Return means nothing to the box: a line edit would ask the input
    // method to commit, and IBus would reset, losing the code the learner's
    // next keys begin.
    {"ReturnWithNoCode", {{0ms, commits(u"一"), {}}, {10ms, press(Key::Return), {swallow}}}},
    // Tables commit a tab or a newline along with the character when those
    // keys end a code; a composition in the same event stays on show.
    {"ControlCharactersCommittedWithText",
     {{0ms, commits(u"一\t"), {landInstead(u"一")}},
      {10ms, commits(u"\n丁"), {landInstead(u"丁")}},
      {20ms, commits(u"万\r"), {landInstead(u"万")}},
      {30ms, commits(u"\u0085工\u007f"), {landInstead(u"工")}},
      {40ms, commits(u"\u001b"), {landNothing}},
      {50ms, commits(u"丐"), {}},
      {60ms, commits(u"功\t", u"gl"), {landInstead(u"功")}}}},
    // IBus's table commits Tab with the character it composes.
    {"TabMidCode", {{0ms, composes(u"丁"), {}}, {10ms, commits(u"丁\t"), {landInstead(u"丁")}}}},
    // A box selects all it holds as the focus comes by the keyboard: the
    // next character would replace what is typed already.
    {"TheFocusBackByTab", {{0ms, focusComesByTab, {focusWithoutSelecting}}, {10ms, focusComesByMouse, {}}}},
};

std::string caseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cuts, InputBoxRulesTest, testing::ValuesIn(cuts), caseName);
INSTANTIATE_TEST_SUITE_P(Chords, InputBoxRulesTest, testing::ValuesIn(chords), caseName);
INSTANTIATE_TEST_SUITE_P(Window, InputBoxRulesTest, testing::ValuesIn(window), caseName);

// The state a case leaves, named.
TEST(InputBoxRules, TheCodesStatesAsItComposesAndEnds)
{
    InputBoxRules rules;
    EXPECT_EQ(rules.code(), InputBoxRules::Code::None);
    rules.inputMethodSent({{}, u"sg"}, start, {});
    EXPECT_EQ(rules.code(), InputBoxRules::Code::Composing);
    rules.keyPressed(Key::Control, {}, start);
    EXPECT_EQ(rules.code(), InputBoxRules::Code::ComposingPastAKey);
    rules.inputMethodSent({{}, u"sgh"}, start, {});
    EXPECT_EQ(rules.code(), InputBoxRules::Code::Composing);
    rules.inputMethodSent({{}, {}}, start, {});
    EXPECT_EQ(rules.code(), InputBoxRules::Code::Ending);
    rules.keyPressed(Key::Alt, {}, start);
    EXPECT_EQ(rules.code(), InputBoxRules::Code::EndingPastAKey);
    rules.timePassed(start + InputBoxRules::codeGrace);
    EXPECT_EQ(rules.code(), InputBoxRules::Code::None);
    rules.inputMethodSent({{}, u"sgh"}, start, {});
    rules.inputMethodSent({u"sgh", {}}, start, {});
    EXPECT_EQ(rules.code(), InputBoxRules::Code::LettersHeld);
    EXPECT_FALSE(rules.asksWhichModifiersAreDown());
    rules.keyPressed(Key::Other, shift, start);
    EXPECT_EQ(rules.code(), InputBoxRules::Code::None);
    EXPECT_TRUE(rules.asksWhichModifiersAreDown());
}
