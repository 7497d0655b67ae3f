// SPDX-License-Identifier: GPL-3.0-or-later
// The one-line list of lessons, reached with Tab only. A key or a click there
// picks a lesson and sends the typing back to the box, even when the list
// moved nowhere; keys that type do nothing in it. From no selection the
// first arrow step starts the caption on show.
export class LessonList {
  constructor(element, captions, chosen, finished) {
    this.element = element;
    this.chosen = chosen;
    this.finished = finished;
    this.selected = -1;
    this.options = captions.map((caption, index) => {
      const option = document.createElement('div');
      option.id = `lesson${index}`;
      option.setAttribute('role', 'option');
      option.setAttribute('aria-selected', 'false');
      option.textContent = caption;
      // A click picks the lesson without taking the focus from the box, so
      // that a composition there is not committed by the click.
      option.addEventListener('mousedown', (event) => {
        event.preventDefault();
        this.select(index);
        this.finished();
      });
      element.append(option);
      return option;
    });
    element.setAttribute('aria-activedescendant', this.options[0].id);
    element.addEventListener('keydown', (event) => this.key(event));
    element.addEventListener('scroll', () => {
      if (this.selected < 0)
        element.setAttribute('aria-activedescendant', this.options[this.captionOnShow()].id);
    });
  }

  captionOnShow() {
    return Math.round(this.element.scrollTop / this.element.clientHeight);
  }

  key(event) {
    const steps = { ArrowDown: 1, ArrowUp: -1, PageDown: 1, PageUp: -1 };
    if (event.key === 'Tab' || event.altKey || event.ctrlKey || event.metaKey)
      return;
    event.preventDefault();
    if (event.key in steps) {
      const row = this.selected < 0 ? this.captionOnShow() : this.selected + steps[event.key];
      this.finished();
      this.select(Math.min(Math.max(row, 0), this.options.length - 1));
    } else if (event.key === 'Home' || event.key === 'End') {
      this.finished();
      this.select(event.key === 'Home' ? 0 : this.options.length - 1);
    } else if (event.key.length !== 1) {
      this.finished();
    }
  }

  select(row) {
    if (row === this.selected)
      return;
    this.showSelection(row);
    this.chosen(row);
  }

  // Clears the selection without starting anything.
  clear() {
    this.showSelection(-1);
  }

  showSelection(row) {
    if (this.selected >= 0)
      this.options[this.selected].setAttribute('aria-selected', 'false');
    this.selected = row;
    if (row < 0)
      return;
    this.options[row].setAttribute('aria-selected', 'true');
    this.element.setAttribute('aria-activedescendant', this.options[row].id);
    this.element.scrollTop = row * this.element.clientHeight;
  }
}
