// SPDX-License-Identifier: GPL-3.0-or-later
#include "input_box_rules.h"

#include <algorithm>
#include <utility>

namespace {

using Key = InputBoxRules::Key;
using Modifiers = InputBoxRules::Modifiers;
using enum InputBoxRules::Action::Kind;

// Tables commit a tab or a newline along with the character when those keys
// end a code; the drill would judge them as typed characters. (The C0 and C1
// controls and DEL.)
std::u16string withoutControlCharacters(std::u16string text)
{
    std::erase_if(text, [](char16_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); });
    return text;
}

// What an input method shows while a code is typed, where it shows the keys
// themselves: no character yet.
bool isCodeLetters(const std::u16string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); });
}

bool isModifierAlone(Key key)
{
    return key == Key::Shift || key == Key::Control || key == Key::Alt || key == Key::Meta || key == Key::OtherModifier;
}

// The modifiers still down once a modifier's own key is released: window
// systems tell a key's event with the modifiers as they were before it, or
// as they are after it.
Modifiers heldAfterRelease(Key key, Modifiers held)
{
    held.shift = held.shift && key != Key::Shift;
    held.control = held.control && key != Key::Control;
    held.alt = held.alt && key != Key::Alt;
    held.meta = held.meta && key != Key::Meta;
    return held;
}

} // namespace

// The code's moment after it left the box is over: its letters held back
// land.
void InputBoxRules::endGraceIfDue(Time now, Actions& actions)
{
    if (code_ != Code::Ending && code_ != Code::EndingPastAKey && code_ != Code::LettersHeld)
        return;
    if (now < graceEnds)
        return;
    if (code_ == Code::LettersHeld)
        actions.push_back({Land, std::exchange(shown, {})});
    code_ = Code::None;
}

void InputBoxRules::startGrace(Code ending, Time now, Actions& actions)
{
    code_ = ending;
    graceEnds = now + codeGrace;
    actions.push_back({WakeAt, {}, graceEnds});
}

// The code on show ends without landing, in the box: its letters held back
// are dropped, its composition cut. The composition on show can no longer
// become what the learner meant; the box shows it until it is told otherwise.
void InputBoxRules::endCode(Actions& actions)
{
    // A code hidden a moment ago may still come as its letters (fcitx5
    // commits them as the focus goes, after Firefox ended the composition).
    if (code_ == Code::LettersHeld || code_ == Code::Ending || code_ == Code::EndingPastAKey)
        dropped = std::exchange(shown, {});
    if (composing()) {
        dropped = std::exchange(shown, {});
        actions.push_back({ShowComposition});
    }
    code_ = Code::None;
}

// Ends the code on show, if any, in the box and in the input method alike,
// without landing it.
void InputBoxRules::dropCode(Actions& actions)
{
    endCode(actions);
    forget_ = Forget::Nothing;
    actions.push_back({ForgetCode});
}

InputBoxRules::Actions InputBoxRules::inputMethodSent(const Composition& sent, Time now, Modifiers modifiersDown)
{
    Actions actions;
    endGraceIfDue(now, actions);
    const std::u16string& preedit = sent.preedit;
    // The learner types on with every modifier up, though the box never
    // heard the last of them go (the input method took its release): the
    // code to forget is long gone, and a reset now would cut the new one.
    if (forget_ == Forget::OnceModifiersAreUp && (!preedit.empty() || !sent.commit.empty()) && !modifiersDown.any())
        forget_ = Forget::Nothing;
    std::u16string commit = withoutControlCharacters(sent.commit);
    if (!dropped.empty() && commit == dropped)
        commit.clear();

    const bool endsACodeOnShow = codeOnShow();
    const bool wasPastAKey = pastAKey();
    const bool wasComposing = composing();
    const std::u16string composedBefore = wasComposing ? shown : std::u16string();
    // The input method goes on after the letters it committed: they were the
    // learner's own choice. Anything it commits or composes ends the code's
    // moment.
    if (!commit.empty() || !preedit.empty()) {
        if (code_ == Code::LettersHeld)
            actions.push_back({Land, std::exchange(shown, {})});
        if (!wasComposing)
            code_ = Code::None;
    }
    std::optional<Code> ending;
    std::u16string held;
    if (!commit.empty() && isCodeLetters(commit) && endsACodeOnShow) {
        // The code's letters land only as the learner's choice: nothing may
        // cut the code short. (With no code on show, letters are typed as
        // they stand, by an input method in its Latin mode.)
        if (wasPastAKey) {
            dropped = std::exchange(commit, {});
        } else if (preedit.empty()) {
            held = std::exchange(commit, {});
            ending = Code::LettersHeld;
        }
    } else if (wasComposing && preedit.empty() && commit.empty()) {
        // The code is gone from the box with nothing committed: given up, or
        // only hidden while the input method still holds it (IBus's table).
        ending = wasPastAKey ? Code::EndingPastAKey : Code::Ending;
    }

    if (!preedit.empty()) {
        dropped.clear();
        code_ = wasPastAKey && preedit == composedBefore ? Code::ComposingPastAKey : Code::Composing;
        shown = preedit;
    } else if (ending) {
        shown = *ending == Code::LettersHeld ? std::move(held) : composedBefore;
        startGrace(*ending, now, actions);
    } else if (wasComposing) {
        code_ = Code::None;
        shown.clear();
    }
    if (commit != sent.commit)
        actions.push_back({LandInstead, commit});
    return actions;
}

// A key that reaches the box while a code composes, or right as the input
// method gives the code up, is one the input method did not want: moving the
// cursor, selecting or leaving the box would make the box commit the
// composition itself, or move where it lands. It does nothing.
InputBoxRules::Actions InputBoxRules::keyPressed(Key key, Modifiers held, Time now)
{
    Actions actions;
    endGraceIfDue(now, actions);
    if (key == Key::UndoOrRedo && history == History::JudgedText) {
        actions.push_back({Swallow});
        return actions;
    }
    // A modifier alone types and cuts nothing.
    const bool modifierAlone = isModifierAlone(key);
    if (codeOnShow()) {
        if (modifierAlone) {
            switch (code_) {
            case Code::Composing:
                // Shift alone is the learner's own key, not a cut's: Return's
                // letters after it are still the learner's choice.
                if (key != Key::Shift)
                    code_ = Code::ComposingPastAKey;
                break;
            case Code::Ending:
                if (key != Key::Shift)
                    code_ = Code::EndingPastAKey;
                break;
            case Code::LettersHeld:
                // Ctrl, Alt or the logo key right after the code's letters is
                // the input method's hot key that committed them (fcitx5
                // switched off with Ctrl+Space on Wayland commits them before
                // the Ctrl it passed on reaches the box). Shift is the
                // learner's next key: Return's letters stay.
                if (key == Key::Control || key == Key::Alt || key == Key::Meta) {
                    dropped = std::exchange(shown, {});
                    code_ = Code::EndingPastAKey;
                }
                break;
            case Code::None:
            case Code::ComposingPastAKey:
            case Code::EndingPastAKey:
                break;
            }
            actions.push_back({Swallow});
            return actions;
        }
        // The input method may still hold the code, on show or hidden (IBus's
        // table): the learner's next code would add to it. It is forgotten
        // in both, and the next code starts afresh.
        endCode(actions);
        // Told while a modifier is still down, an input method may take the
        // modifier's release for a key of its own (IBus's table switches to
        // Latin letters on a Shift released with no key of its own in between).
        if (held.any()) {
            forget_ = Forget::OnceModifiersAreUp;
        } else {
            forget_ = Forget::Nothing;
            actions.push_back({ForgetCode});
        }
        actions.push_back({Swallow});
        return actions;
    }
    if (!modifierAlone)
        dropped.clear();
    // Return means nothing to the box, and a line edit would ask the input
    // method to commit on it, which makes IBus reset: the code the learner's
    // next keys, already on their way to it, begin would go.
    if (key == Key::Return)
        actions.push_back({Swallow});
    return actions;
}

InputBoxRules::Actions InputBoxRules::keyReleased(Key key, Modifiers held, Time now)
{
    Actions actions;
    endGraceIfDue(now, actions);
    if (forget_ == Forget::OnceModifiersAreUp && isModifierAlone(key) && !heldAfterRelease(key, held).any()) {
        forget_ = Forget::Nothing;
        actions.push_back({ForgetCode});
    }
    return actions;
}

InputBoxRules::Actions InputBoxRules::focusLeaving(Time now)
{
    Actions actions;
    endGraceIfDue(now, actions);
    // An input method may keep the code through the focus going and coming
    // back (IBus's table, when the window is left for a moment).
    if (codeOnShow() || forget_ == Forget::OnceModifiersAreUp)
        dropCode(actions);
    return actions;
}

InputBoxRules::Actions InputBoxRules::focusCame(bool byKeyboard, Time now)
{
    Actions actions;
    endGraceIfDue(now, actions);
    // Selected, what is typed already would be replaced by the next character.
    if (byKeyboard)
        actions.push_back({FocusWithoutSelecting});
    return actions;
}

InputBoxRules::Actions InputBoxRules::mouseInTheBox(Time now)
{
    Actions actions;
    endGraceIfDue(now, actions);
    // A click in the box makes a line edit commit the composition itself,
    // and some input methods then commit it a second time.
    if (composing())
        actions.push_back({Swallow});
    // The code's letters just committed were the click's cut, not the
    // learner's choice: a browser commits the composition as the button goes
    // down, before the box hears of the click (Chromium).
    else if (code_ == Code::LettersHeld)
        dropCode(actions);
    return actions;
}

InputBoxRules::Actions InputBoxRules::contextMenu(Time now)
{
    Actions actions;
    endGraceIfDue(now, actions);
    // Its Undo would bring judged text back.
    if (history == History::JudgedText)
        actions.push_back({Swallow});
    return actions;
}

InputBoxRules::Actions InputBoxRules::compositionDropped(Time now)
{
    Actions actions;
    endGraceIfDue(now, actions);
    dropCode(actions);
    return actions;
}

InputBoxRules::Actions InputBoxRules::emptyBox(bool codeGoesOn)
{
    if (codeGoesOn && composing()) {
        history = History::JudgedText;
        // The composition shown again where the text now ends.
        return {{EmptyBoxUnheard}, {ShowComposition, shown}};
    }
    history = History::Typing;
    return {{EmptyBox}};
}

InputBoxRules::Actions InputBoxRules::timePassed(Time now)
{
    Actions actions;
    endGraceIfDue(now, actions);
    return actions;
}
