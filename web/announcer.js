// SPDX-License-Identifier: GPL-3.0-or-later
// What the page tells assistive technology beyond what its controls tell, as
// the window's Announcer does: the box is named after the line on show at
// every moment, so that where-am-I and the focus coming back give that line;
// a lesson's caption and a changed error count are announced before the line,
// or after it where the box says it as it takes the focus back from the list.
// Orca says nothing of a control renamed in a page (its web script drops the
// name change), but says a live region's new text: with the box keeping the
// focus, the new line is announced after them. As the box takes the focus
// back it is said with the box's name, and not announced again.

// How long Orca is given to hear out the list's news of a lesson chosen.
const LIST_NEWS_MS = 200;

export class Announcer {
  constructor(box, region) {
    this.box = box;
    this.region = region;
    this.dueWithBox = '';
  }

  // The learner is done with the lesson list: typing goes on in the box once
  // the browser has told of the lesson chosen, with the list still focused.
  // Told with the box focused, the list's selection change takes Orca to the
  // list's item and leaves it there: Tab to the list then says nothing. Orca
  // (48) takes the focus changes it is told of before the other news, so the
  // box takes the focus once Orca is likely done with the list's selection:
  // it presents the item in some 50 ms here. What was due with the box is
  // announced once the box has the focus, after it.
  listDone() {
    requestAnimationFrame(() => setTimeout(() => {
      this.box.focus();
      if (this.dueWithBox) {
        this.announce(this.dueWithBox);
        this.dueWithBox = '';
      }
    }, LIST_NEWS_MS));
  }

  // The drill is finished: `show` brings the completion message up once the
  // browser has told of the box emptied. Hidden by the message first, the box
  // comes back with its caret moved unheard; told of it then, Orca takes the
  // box for where it was, and where-am-I says nothing of it. What was last
  // announced goes, so that Chromium, showing the page again, has nothing of
  // it to say once more.
  messageDue(show) {
    this.announce('');
    requestAnimationFrame(() => setTimeout(show));
  }

  // The completion message was answered, the drill restarted with `line`.
  // Firefox tells of the message gone before the focus back in the box, and
  // Orca, finding its place gone, moves to the box in silence: the line is
  // announced once the page is back from behind the message. Shown again,
  // the line makes Orca (48) through Chromium forget that the box was its
  // place before the focus came back, as `showLine` says.
  messageAnswered(line) {
    requestAnimationFrame(() => setTimeout(() => {
      // Typed through to another line already: that one is on show, and told.
      if (document.getElementById('text').textContent !== line)
        return;
      this.showLine(line);
      this.announce(line);
    }));
  }

  // A new line goes on show in a new element. Orca (48) through Chromium,
  // told of nothing around the box after the learner typed in it or it took
  // the focus, takes the box for the place it was in before, and its
  // where-am-I then drops the box's name and description: it says nothing.
  // The page changed around the box makes it forget that place, as Firefox's
  // box emptied does.
  showLine(line) {
    const shown = document.getElementById('text');
    const fresh = shown.cloneNode(false);
    fresh.textContent = line;
    shown.replaceWith(fresh);
  }

  // The drill judged the box's content: `state` holds the next line when
  // that ended a chunk, and the error count if it changed.
  inputJudged(state) {
    this.lineShown(state, '');
  }

  // A lesson was chosen, its line in `state`; `caption` is said first.
  lessonChosen(state, caption) {
    this.lineShown(state, caption);
  }

  // A drill starts afresh: its line is said with the box as it takes the focus.
  drillRestarted(state) {
    if (state.line !== undefined)
      this.box.setAttribute('aria-label', state.line);
  }

  lineShown(state, heading) {
    if (state.line === undefined)
      return;
    this.box.setAttribute('aria-label', state.line);
    if (state.line === '')
      return;
    const parts = [];
    if (heading)
      parts.push(heading);
    if (state.errors !== undefined)
      parts.push(`错字数 ${state.errors}`);
    if (document.activeElement !== this.box) {
      // The lesson chosen in the list: the box says the line as it takes the
      // focus back, and the caption is said after it, as on the desktop.
      this.dueWithBox = parts.join('。');
      return;
    }
    parts.push(state.line);
    this.announce(parts.join('。'));
  }

  announce(text) {
    this.region.textContent = text;
  }
}
