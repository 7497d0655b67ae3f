// SPDX-License-Identifier: GPL-3.0-or-later
// The page's input box: the browser's events turned into the box's rules'
// events (InputBoxRules, as on the desktop), their actions carried out in
// order, and the box's committed content passed to the drill, once for each
// new value and never during a composition.
//
// Browsers and input methods commit differently: IBus in Chromium empties
// the composition, ends it, then commits with an insertText input; fcitx5
// commits within the composition, so that compositionend's data is the
// commit; Firefox sends one more input after compositionend. So the commit
// the rules judge is compositionend's data, or an insertText outside a
// composition; a composition update is the preedit alone.
import { Action, Key } from './input_box_rules.js';

// What a key's event says of the modifiers held with it.
const heldWith = (event) => ({ shift: event.shiftKey, control: event.ctrlKey, alt: event.altKey, meta: event.metaKey });

function keyOf(event) {
  switch (event.key) {
  case 'Shift': return Key.Shift;
  case 'Control': return Key.Control;
  case 'Alt': return Key.Alt;
  case 'Meta': case 'OS': return Key.Meta;
  case 'AltGraph': case 'CapsLock': case 'Hyper': case 'Super': return Key.OtherModifier;
  case 'Enter': return Key.Return;
  }
  const undoOrRedo = (event.ctrlKey || event.metaKey) && !event.altKey && /^[zy]$/i.test(event.key);
  return undoOrRedo ? Key.UndoOrRedo : Key.Other;
}

// A key the input method took for itself (Chromium says "Process", Firefox
// keyCode 229): it never reaches the box.
const takenByTheInputMethod = (event) => event.key === 'Process' || event.keyCode === 229;

// A code's letters as the input method shows them while it is typed.
const codeLetters = /^[A-Za-z]+$/;

export class InputBox {
  constructor(element, rules, changed, { now = () => performance.now(),
    schedule = (run, delay) => setTimeout(run, delay), cancel = (timer) => clearTimeout(timer),
    resetsOnTheCursorMoved = 'mozInnerScreenX' in globalThis } = {}) {
    this.element = element;
    this.rules = rules;
    this.changed = changed;
    this.now = now;
    this.schedule = schedule;
    this.cancel = cancel;
    // Whether the browser resets the input method as a script moves the
    // cursor mid-composition: Gecko's does (its selection change handler on
    // GTK), and only Gecko's window has mozInnerScreenX.
    this.resetsOnTheCursorMoved = resetsOnTheCursorMoved;
    this.composing = false;
    this.preedit = '';
    // Where the composition began: a commit as the focus goes (Chromium's)
    // may leave the cursor elsewhere.
    this.composedFrom = 0;
    this.passed = element.value;
    // How much of the box's start is judged text still on show: emptied
    // without the input method hearing of it, it waits for the composition to
    // end (a browser ends a composition when a script changes the box).
    this.judged = 0;
    this.wake = null;
    this.pointerDown = false;
    // Whether a key reached the input method since it last changed the
    // composition: the code's letters committed with none were not the
    // learner's choice (Return) but the input method giving the code up as
    // the keyboard left the window, which Chromium with no window manager
    // does not tell the page, or as the browser itself committed it.
    this.keyTakenSinceComposed = false;
    this.listen();
  }

  listen() {
    const on = (type, handle) => this.element.addEventListener(type, handle);
    on('compositionstart', () => {
      this.composing = true;
      this.composedFrom = this.element.selectionStart ?? this.element.value.length;
    });
    on('compositionupdate', (event) => {
      const preedit = event.data ?? '';
      if (preedit !== this.preedit)
        this.keyTakenSinceComposed = false;
      this.preedit = preedit;
      this.carryOut(this.rules.inputMethodSent({ preedit: this.preedit }, this.now()), event);
    });
    on('compositionend', (event) => {
      const commit = event.data ?? '';
      const lettersUnasked = commit === this.preedit && !this.keyTakenSinceComposed && codeLetters.test(commit);
      this.composing = false;
      this.preedit = '';
      if (lettersUnasked)
        this.carryOut(this.rules.focusLeaving(this.now()));
      this.carryOut(this.rules.inputMethodSent({ commit }, this.now()), event, commit);
      this.pass();
    });
    on('beforeinput', (event) => {
      if (event.inputType === 'insertText' && !event.isComposing && !this.composing)
        this.carryOut(this.rules.inputMethodSent({ commit: event.data ?? '' }, this.now()), event, event.data ?? '');
    });
    on('input', (event) => {
      if (!event.isComposing && !this.composing)
        this.pass();
    });
    on('keydown', (event) => {
      if (takenByTheInputMethod(event))
        this.keyTakenSinceComposed = true;
      else
        this.carryOut(this.rules.keyPressed(keyOf(event), heldWith(event), this.now()), event);
    });
    on('keyup', (event) => {
      if (!takenByTheInputMethod(event))
        this.carryOut(this.rules.keyReleased(keyOf(event), heldWith(event), this.now()), event);
    });
    for (const type of ['mousedown', 'mouseup', 'click']) {
      on(type, (event) => {
        this.pointerDown = type === 'mousedown';
        this.carryOut(this.rules.mouseInTheBox(this.now()), event);
      });
    }
    on('contextmenu', (event) => this.carryOut(this.rules.contextMenu(this.now()), event));
    on('focus', (event) => this.carryOut(this.rules.focusCame(!this.pointerDown, this.now()), event));
    on('blur', (event) => {
      this.pointerDown = false;
      this.carryOut(this.rules.focusLeaving(this.now()), event);
    });
  }

  // A lesson is chosen: the code composing is dropped, and the box emptied.
  dropComposition() {
    this.carryOut(this.rules.compositionDropped(this.now()));
  }

  // The drill wants the box empty; with `codeGoesOn` (a line judged), a code
  // composing goes on into the next line. The empty value is not passed on.
  empty(codeGoesOn = false) {
    this.carryOut(this.rules.emptyBox(codeGoesOn));
  }

  // The actions of one answer, in order; `commit` is what the event at hand
  // commits, for a LandInstead to rewrite.
  carryOut(actions, event = null, commit = '') {
    for (const action of actions) {
      switch (action.kind) {
      case Action.Swallow:
        event?.preventDefault();
        break;
      case Action.LandInstead:
        this.landInstead(event, commit, action.text);
        break;
      case Action.Land:
        this.insert(action.text);
        this.pass();
        break;
      case Action.ShowComposition:
        // The browser alone shows a composition: what is on show ends with
        // the code the input method is told to forget.
        break;
      case Action.ForgetCode:
        this.forgetCode();
        break;
      case Action.EmptyBox:
        this.element.value = '';
        this.judged = 0;
        this.passed = '';
        break;
      case Action.EmptyBoxUnheard:
        this.judged = this.element.value.length - (this.composing ? this.preedit.length : 0);
        this.passed = '';
        break;
      case Action.FocusWithoutSelecting: {
        const end = this.element.value.length;
        this.element.setSelectionRange(end, end);
        break;
      }
      case Action.WakeAt:
        if (this.wake !== null)
          this.cancel(this.wake);
        this.wake = this.schedule(() => {
          this.wake = null;
          // A timer's delay is whole milliseconds, and it may fire a
          // fraction early by the page's clock: the time asked for has come.
          this.carryOut(this.rules.timePassed(Math.max(this.now(), action.at)));
        }, Math.max(0, action.at - this.now()));
        break;
      }
    }
  }

  // An insertText not yet applied is replaced; a composition's commit, already
  // in the box before the cursor or where the composition began, is
  // rewritten there.
  landInstead(event, commit, text) {
    if (event?.type === 'beforeinput') {
      event.preventDefault();
      this.insert(text);
      this.pass();
      return;
    }
    const end = this.element.selectionEnd ?? this.element.value.length;
    for (const start of [end - commit.length, this.composedFrom]) {
      if (start >= 0 && this.element.value.slice(start, start + commit.length) === commit) {
        this.element.setRangeText(text, start, start + commit.length, 'end');
        return;
      }
    }
  }

  insert(text) {
    const { selectionStart, selectionEnd } = this.element;
    this.element.setRangeText(text, selectionStart ?? this.element.value.length,
      selectionEnd ?? this.element.value.length, 'end');
  }

  // The input method is told to forget its code: the focus taken away and
  // given back, so that the input method hears of the focus going, and the
  // box's rules too (a code that the input method composes on, or commits as
  // the focus goes, is dropped again). With the focus gone already, the
  // input method has heard of it. Where the browser resets the input method
  // itself as the script moves the cursor mid-composition (Firefox), a
  // composition on show is ended so: a script's blur there asks for the
  // commit at once, and fcitx5 commits only a moment later, after which the
  // page hears of no composition again.
  forgetCode() {
    if (this.element.ownerDocument?.activeElement !== this.element)
      return;
    if (this.composing && this.preedit && this.resetsOnTheCursorMoved) {
      // One move, to where the cursor is not: moves that come back to where
      // it was may reach the browser's input method handling as none.
      const end = this.element.value.length;
      const to = this.element.selectionEnd === end ? this.composedFrom : end;
      this.element.setSelectionRange(to, to);
      return;
    }
    this.element.blur();
    this.element.focus();
  }

  pass() {
    if (this.composing)
      return;
    if (this.judged > 0) {
      // The composition is over: the judged text on show goes.
      this.element.setRangeText('', 0, this.judged, 'end');
      this.judged = 0;
    }
    const value = this.element.value;
    if (value === this.passed)
      return;
    this.passed = value;
    this.changed(value);
  }
}
