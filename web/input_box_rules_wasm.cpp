// SPDX-License-Identifier: GPL-3.0-or-later
// The input box's rules as the page's WebAssembly module sees them: one call
// for each event, with the time as the page's milliseconds, answered with the
// actions to carry out in order, laid out in the module's memory. The
// committed and composed text of an input method's event is written where
// kestrova_rules_text_buffer says.
#include "input_box_rules.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#define KESTROVA_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

// One action as the page reads it: its kind (the order of
// InputBoxRules::Action::Kind), its text, and for WakeAt the time in the
// page's milliseconds.
struct ShownAction {
    std::int32_t kind;
    const char16_t* text;
    std::int32_t length;
    double at;
};

struct ShownActions {
    std::int32_t count;
    const ShownAction* actions;
};

struct Rules {
    InputBoxRules rules;
    InputBoxRules::Actions answer;
    std::vector<ShownAction> shown;
    ShownActions list;
    std::u16string text;
};

InputBoxRules::Time timeAt(double milliseconds)
{
    return InputBoxRules::Time(std::chrono::duration_cast<InputBoxRules::Time::duration>(Milliseconds(milliseconds)));
}

// Bit 0 Shift, 1 Control, 2 Alt, 3 Meta.
InputBoxRules::Modifiers modifiersOf(std::int32_t bits)
{
    return {.shift = (bits & 1) != 0, .control = (bits & 2) != 0, .alt = (bits & 4) != 0, .meta = (bits & 8) != 0};
}

const ShownActions* show(Rules* rules, InputBoxRules::Actions answer)
{
    rules->answer = std::move(answer);
    rules->shown.clear();
    for (const InputBoxRules::Action& action : rules->answer)
        rules->shown.push_back({static_cast<std::int32_t>(action.kind), action.text.data(),
                                static_cast<std::int32_t>(action.text.size()),
                                Milliseconds(action.at.time_since_epoch()).count()});
    rules->list = {static_cast<std::int32_t>(rules->shown.size()), rules->shown.data()};
    return &rules->list;
}

} // namespace

KESTROVA_EXPORT(kestrova_rules_create) Rules* kestrova_rules_create()
{
    return new Rules;
}

// Room for an input method's event: the commit's `length` code units, then
// the composition's.
KESTROVA_EXPORT(kestrova_rules_text_buffer) char16_t* kestrova_rules_text_buffer(Rules* rules, std::int32_t length)
{
    rules->text.resize(static_cast<std::size_t>(length));
    return rules->text.data();
}

KESTROVA_EXPORT(kestrova_rules_input_method_sent)
const ShownActions* kestrova_rules_input_method_sent(Rules* rules, std::int32_t commitLength, double now,
                                                     std::int32_t modifiersDown)
{
    const auto commit = static_cast<std::size_t>(commitLength);
    return show(rules,
                rules->rules.inputMethodSent({rules->text.substr(0, commit), rules->text.substr(commit)}, timeAt(now),
                                             modifiersOf(modifiersDown)));
}

KESTROVA_EXPORT(kestrova_rules_key_pressed)
const ShownActions* kestrova_rules_key_pressed(Rules* rules, std::int32_t key, std::int32_t held, double now)
{
    return show(rules, rules->rules.keyPressed(static_cast<InputBoxRules::Key>(key), modifiersOf(held), timeAt(now)));
}

KESTROVA_EXPORT(kestrova_rules_key_released)
const ShownActions* kestrova_rules_key_released(Rules* rules, std::int32_t key, std::int32_t held, double now)
{
    return show(rules, rules->rules.keyReleased(static_cast<InputBoxRules::Key>(key), modifiersOf(held), timeAt(now)));
}

KESTROVA_EXPORT(kestrova_rules_focus_leaving) const ShownActions* kestrova_rules_focus_leaving(Rules* rules, double now)
{
    return show(rules, rules->rules.focusLeaving(timeAt(now)));
}

KESTROVA_EXPORT(kestrova_rules_focus_came)
const ShownActions* kestrova_rules_focus_came(Rules* rules, std::int32_t byKeyboard, double now)
{
    return show(rules, rules->rules.focusCame(byKeyboard != 0, timeAt(now)));
}

KESTROVA_EXPORT(kestrova_rules_mouse_in_the_box)
const ShownActions* kestrova_rules_mouse_in_the_box(Rules* rules, double now)
{
    return show(rules, rules->rules.mouseInTheBox(timeAt(now)));
}

KESTROVA_EXPORT(kestrova_rules_context_menu) const ShownActions* kestrova_rules_context_menu(Rules* rules, double now)
{
    return show(rules, rules->rules.contextMenu(timeAt(now)));
}

KESTROVA_EXPORT(kestrova_rules_composition_dropped)
const ShownActions* kestrova_rules_composition_dropped(Rules* rules, double now)
{
    return show(rules, rules->rules.compositionDropped(timeAt(now)));
}

KESTROVA_EXPORT(kestrova_rules_empty_box)
const ShownActions* kestrova_rules_empty_box(Rules* rules, std::int32_t codeGoesOn)
{
    return show(rules, rules->rules.emptyBox(codeGoesOn != 0));
}

KESTROVA_EXPORT(kestrova_rules_time_passed) const ShownActions* kestrova_rules_time_passed(Rules* rules, double now)
{
    return show(rules, rules->rules.timePassed(timeAt(now)));
}
