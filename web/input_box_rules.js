// SPDX-License-Identifier: GPL-3.0-or-later
// The input box's rules of the engine's WebAssembly module, with text as
// JavaScript strings and time as the page's milliseconds: each event returns
// the actions to carry out, in order, as the desktop's InputBoxRules does.

import { utf16 } from './drill.js';

// In the order of InputBoxRules::Action::Kind and InputBoxRules::Key.
export const Action = Object.freeze({
  Swallow: 0, LandInstead: 1, Land: 2, ShowComposition: 3, ForgetCode: 4, EmptyBox: 5, EmptyBoxUnheard: 6,
  FocusWithoutSelecting: 7, WakeAt: 8,
});
export const Key = Object.freeze({
  Shift: 0, Control: 1, Alt: 2, Meta: 3, OtherModifier: 4, Return: 5, UndoOrRedo: 6, Other: 7,
});

// Bit 0 Shift, 1 Control, 2 Alt, 3 Meta, as input_box_rules_wasm.cpp reads them.
export const modifierBits = ({ shift = false, control = false, alt = false, meta = false }) =>
  (shift ? 1 : 0) | (control ? 2 : 0) | (alt ? 4 : 0) | (meta ? 8 : 0);

// An action as the module lays it out: kind, text, length, then the time as
// a double at offset 16, 24 bytes in all.
const actionSize = 24;

export class InputBoxRules {
  constructor(engine) {
    this.engine = engine;
    this.rules = engine.kestrova_rules_create();
  }

  inputMethodSent({ commit = '', preedit = '' }, now, modifiersDown = {}) {
    const text = commit + preedit;
    const buffer = this.engine.kestrova_rules_text_buffer(this.rules, text.length);
    // Only now: making room may have grown the memory.
    const units = new Uint16Array(this.engine.memory.buffer, buffer, text.length);
    for (let i = 0; i < text.length; ++i)
      units[i] = text.charCodeAt(i);
    return this.read(this.engine.kestrova_rules_input_method_sent(this.rules, commit.length, now,
      modifierBits(modifiersDown)));
  }

  keyPressed(key, held, now) {
    return this.read(this.engine.kestrova_rules_key_pressed(this.rules, key, modifierBits(held), now));
  }

  keyReleased(key, held, now) {
    return this.read(this.engine.kestrova_rules_key_released(this.rules, key, modifierBits(held), now));
  }

  focusLeaving(now) {
    return this.read(this.engine.kestrova_rules_focus_leaving(this.rules, now));
  }

  focusCame(byKeyboard, now) {
    return this.read(this.engine.kestrova_rules_focus_came(this.rules, byKeyboard ? 1 : 0, now));
  }

  mouseInTheBox(now) {
    return this.read(this.engine.kestrova_rules_mouse_in_the_box(this.rules, now));
  }

  contextMenu(now) {
    return this.read(this.engine.kestrova_rules_context_menu(this.rules, now));
  }

  compositionDropped(now) {
    return this.read(this.engine.kestrova_rules_composition_dropped(this.rules, now));
  }

  emptyBox(codeGoesOn) {
    return this.read(this.engine.kestrova_rules_empty_box(this.rules, codeGoesOn ? 1 : 0));
  }

  timePassed(now) {
    return this.read(this.engine.kestrova_rules_time_passed(this.rules, now));
  }

  read(address) {
    const [count, first] = new Int32Array(this.engine.memory.buffer, address, 2);
    const actions = [];
    for (let i = 0; i < count; ++i) {
      const at = first + i * actionSize;
      const [kind, text, length] = new Int32Array(this.engine.memory.buffer, at, 3);
      const action = { kind };
      if (kind === Action.WakeAt)
        action.at = new Float64Array(this.engine.memory.buffer, at + 16, 1)[0];
      else if (kind === Action.LandInstead || kind === Action.Land || kind === Action.ShowComposition)
        action.text = utf16.decode(new Uint8Array(this.engine.memory.buffer, text, 2 * length));
      actions.push(action);
    }
    return actions;
  }
}
