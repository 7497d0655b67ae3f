// SPDX-License-Identifier: GPL-3.0-or-later
// The message that a drill is finished, modal over the page until the
// learner answers it with its OK, by Return, Space or a click. Keys already
// on their way as it comes up do not answer it: a Wubi learner's keys come
// 100 to 200 ms apart, and half a second takes in a burst still in flight.
const settlingTime = 500;

export class CompletionMessage {
  constructor(dialog, answered) {
    this.dialog = dialog;
    this.shownAt = -Infinity;
    const ok = dialog.querySelector('button');
    dialog.addEventListener('keydown', (event) => {
      if (event.repeat || performance.now() - this.shownAt < settlingTime) {
        event.preventDefault();
        event.stopPropagation();
      } else if (event.key === 'Enter') {
        // Return answers it wherever the focus is in it, as a message box's
        // default button does; Firefox's button takes Return from WebDriver
        // as no click.
        event.preventDefault();
        dialog.close();
      }
    }, true);
    // Escape answers it, as the only button's message box does, once settled.
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      if (performance.now() - this.shownAt >= settlingTime)
        dialog.close();
    });
    ok.addEventListener('click', () => dialog.close());
    dialog.addEventListener('close', answered);
  }

  show() {
    this.shownAt = performance.now();
    this.dialog.showModal();
  }
}
