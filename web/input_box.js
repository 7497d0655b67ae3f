// SPDX-License-Identifier: GPL-3.0-or-later
// The page's input box as the drill sees it: only committed text, the box's
// whole value, once for each new value. Browsers and input methods end a
// composition differently: IBus in Chromium commits with an input event
// after compositionend, fcitx5 within the composition, so that compositionend
// is the last word; Firefox sends one more input after compositionend. Each
// of them is passed on, and a value already passed is not passed again.
export class InputBox {
  constructor(element, changed) {
    this.element = element;
    this.changed = changed;
    this.composing = false;
    this.passed = element.value;
    element.addEventListener('compositionstart', () => {
      this.composing = true;
    });
    element.addEventListener('compositionend', () => {
      this.composing = false;
      this.pass();
    });
    element.addEventListener('input', (event) => {
      if (!event.isComposing && !this.composing)
        this.pass();
    });
  }

  // Empties the box, as the drill asks: the empty value is not passed on.
  empty() {
    this.element.value = '';
    this.passed = '';
  }

  pass() {
    const value = this.element.value;
    if (value === this.passed)
      return;
    this.passed = value;
    this.changed(value);
  }
}
