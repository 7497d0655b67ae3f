// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What an input method's composition may land in the input box, what cuts a
// code short, when the input method is told to forget a code, and how a
// judged box is emptied: the box's rules, with no toolkit. A front end turns
// its events into the calls below (a toolkit's input-method events, or a
// browser's composition events) and carries out each answer's actions in
// order.
//
// While a code is composing, the input method alone ends it: keys it passes
// on to the box and clicks in the box do nothing, so nothing in the box can
// commit the composition a second time or move where it lands. Whatever cuts
// the code short (the focus leaving the box, a key, the input method switched
// off) leaves the character committed once, or nothing: the code's own letters
// land only as the learner's choice (Return, with most tables). The input
// method is told to forget a code the box cut short, so that the learner's
// next code starts afresh in both.
//
// Besides, a composition lands with no control characters; one dropped by
// the window never lands; and coming back to the box by Tab selects nothing,
// so the next character cannot replace what is typed already.
//
// Each answer is worked out whole before any of it is carried out: what
// happens meanwhile (the box emptied as landed text completes a line) meets
// the rules as they stand after it. No query changes anything; time passes
// only as the events say.
class InputBoxRules {
public:
    using Time = std::chrono::steady_clock::time_point;

    // Long enough for a key that the input method passes on right as it gives a
    // code up to reach the box; short enough that nobody sees the wait.
    static constexpr std::chrono::milliseconds codeGrace{150};

    // The modifiers that make a chord with a key; Caps Lock is a mode, not one.
    struct Modifiers {
        bool shift = false;
        bool control = false;
        bool alt = false;
        bool meta = false;
        bool any() const { return shift || control || alt || meta; }
        bool operator==(const Modifiers&) const = default;
    };

    // A key as the rules tell keys apart.
    enum class Key {
        Shift,         // alone
        Control,       // alone
        Alt,           // alone
        Meta,          // the logo key alone
        OtherModifier, // AltGr, Hyper or Caps Lock alone: they make a chord with nothing here
        Return,        // Return or Enter
        UndoOrRedo,    // the platform's chord for either
        Other,
    };

    // What the input method sends: the text it commits and the composition
    // it shows from now on. (Where a toolkit's commit replaces text around
    // the cursor, that range stays with its event.)
    struct Composition {
        std::u16string commit;
        std::u16string preedit;
    };

    // What the rules ask, carried out in the order given. The event at hand
    // reaches the box as it is after them, unless one takes its place
    // (`LandInstead`, `FocusWithoutSelecting`) or `Swallow` is among them.
    struct Action {
        enum class Kind {
            // The event at hand does not reach the box.
            Swallow,
            // The event at hand, its commit rewritten to `text`; its
            // composition and its replacement range kept.
            LandInstead,
            // `text` committed where the cursor is, with nothing composing,
            // past the rules.
            Land,
            // The box shows `text` as the composition (none, if empty), with
            // nothing committed, past the rules.
            ShowComposition,
            // The input method is told to forget the code it holds.
            ForgetCode,
            // The box emptied as any program empties it: the input method is
            // told to forget what it composes.
            EmptyBox,
            // The box emptied without the input method hearing of it: it goes
            // on with its code.
            EmptyBoxUnheard,
            // The focus taken as it came, but with nothing selected.
            FocusWithoutSelecting,
            // The rules are to hear of the time at `at` (`timePassed`),
            // unless an event comes first.
            WakeAt,
        };
        Action(Kind kind, std::u16string text = {}, Time at = {})
            : kind(kind)
            , text(std::move(text))
            , at(at)
        {
        }
        Kind kind;
        std::u16string text;
        Time at;
        bool operator==(const Action&) const = default;
    };
    using Actions = std::vector<Action>;

    // Where the code the box shows stands.
    enum class Code {
        // None on show: what the input method commits lands as it stands.
        None,
        // The input method shows a composition.
        Composing,
        // The same, and a key other than Shift alone (an input method's hot
        // key) has reached the box since the composition last changed: the
        // code's letters committed now are that key's cut, not the learner's
        // choice.
        ComposingPastAKey,
        // The code left the box with nothing committed a moment ago, given up
        // or only hidden while the input method still holds it (IBus's
        // table): a key passed on meanwhile still belongs to it.
        Ending,
        // The same, and a key other than Shift alone has reached the box since.
        EndingPastAKey,
        // The code ended with its letters, committed as it left the box: held
        // back for a moment, since an input method commits them so when a key
        // or a focus change cuts the code short, and that cut reaches the box
        // only after them. Then they land.
        LettersHeld,
    };

    // The input method sends a composition, a commit, or both.
    // `modifiersDown` is what the window system says is down, needed only
    // where `asksWhichModifiersAreDown()`.
    Actions inputMethodSent(const Composition& sent, Time now, Modifiers modifiersDown);
    // A key reaches the box (the input method passed it on), with the
    // chord's modifiers as the window system tells them.
    Actions keyPressed(Key key, Modifiers held, Time now);
    // A key is let go of, with the modifiers as the window system tells them
    // (its own included or not, as window systems differ).
    Actions keyReleased(Key key, Modifiers held, Time now);
    // The focus is about to leave the box, or has left it.
    Actions focusLeaving(Time now);
    // The focus comes to the box; by the keyboard (Tab, a shortcut) a box
    // would select all it holds.
    Actions focusCame(bool byKeyboard, Time now);
    // A mouse button pressed, let go or moved with in the box.
    Actions mouseInTheBox(Time now);
    // The box's context menu is asked for.
    Actions contextMenu(Time now);
    // The window drops the composition (a lesson is chosen).
    Actions compositionDropped(Time now);
    // The window wants the box empty (a line is judged), leaving no undo
    // step behind: undoing would type a judged chunk again into the next
    // line. With `codeGoesOn`, a code composing goes on: told to forget it,
    // the input method would drop the next line's first code, begun by the
    // key that committed this line's last character. Then the emptied text
    // is an undo step, which nothing may undo until the box is next emptied.
    // (It comes while an answer is carried out, and so takes no time.)
    Actions emptyBox(bool codeGoesOn);
    // Time has passed (as `WakeAt` asked).
    Actions timePassed(Time now);

    Code code() const { return code_; }
    // A composition event must say which modifiers are down: asking the
    // window system may cost a round trip to it.
    bool asksWhichModifiersAreDown() const { return forget_ == Forget::OnceModifiersAreUp; }

private:
    // When the input method is told to forget a code the box cut short.
    enum class Forget {
        Nothing,
        // Once every modifier held with the key that cut it is released, in
        // whatever order: told while one is still down, it may take that
        // one's release for a key of its own.
        OnceModifiersAreUp,
    };
    // What the box's undo history holds.
    enum class History {
        Typing,
        // Text already judged: undoing would type it again into the next line.
        JudgedText,
    };

    void endGraceIfDue(Time now, Actions& actions);
    void startGrace(Code ending, Time now, Actions& actions);
    void endCode(Actions& actions);
    void dropCode(Actions& actions);
    bool codeOnShow() const { return code_ != Code::None; }
    bool composing() const { return code_ == Code::Composing || code_ == Code::ComposingPastAKey; }
    bool pastAKey() const { return code_ == Code::ComposingPastAKey || code_ == Code::EndingPastAKey; }

    Code code_ = Code::None;
    // The composition on show (Composing, ComposingPastAKey), the one that
    // left the box (Ending, EndingPastAKey), or the letters held back
    // (LettersHeld).
    std::u16string shown;
    // Until when a code that left the box is still on show (Ending,
    // EndingPastAKey, LettersHeld).
    Time graceEnds;
    // A composition the window or a cut dropped. Input methods may still
    // commit it, once or twice and a moment later, until anything new is
    // composed or typed.
    std::u16string dropped;
    Forget forget_ = Forget::Nothing;
    History history = History::Typing;
};
