// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a page: each event of the page goes to one operation of the
// drill, and the displays that come back are applied in the order errors,
// speed, minutes, clear the box, line, then finished.
import { Announcer } from './announcer.js';
import { CompletionMessage } from './completion_message.js';
import { Drill } from './drill.js';
import { engineBase64 } from './engine_base64.js';
import { InputBox } from './input_box.js';
import { InputBoxRules } from './input_box_rules.js';
import { LessonList } from './lesson_list.js';
import { SecondCounter } from './second_counter.js';

const control = (id) => document.getElementById(id);

// The line is on show already, written in as the page was built from the
// same module: the engine takes over the same state. The box takes the focus
// before the page has finished loading: Orca (43) takes a box focused after
// that for where it already was, and its where-am-I says nothing of it until
// the focus leaves.
control('inputtext').focus();
// Decoded in a plain loop, four times quicker than Uint8Array.from's mapping.
const engineText = atob(engineBase64);
const engineBytes = new Uint8Array(engineText.length);
for (let i = 0; i < engineText.length; ++i)
  engineBytes[i] = engineText.charCodeAt(i);
const drill = await Drill.load(engineBytes);
const inputtext = control('inputtext');
const box = new InputBox(inputtext, new InputBoxRules(drill.engine), inputtextChanged);
const captions = drill.lessonCaptions();
const announcer = new Announcer(inputtext, control('announcement'));
const List1 = new LessonList(control('List1'), captions, List1SelectionChanged, () => announcer.listDone());
const message = new CompletionMessage(control('message'), completionAnswered);

// `typed`: the state answers what landed in the box, so that a code
// composing as the line is judged goes on into the next line.
function apply(state, typed = false) {
  if (state.errors !== undefined)
    control('texterror').textContent = state.errors;
  if (state.speed !== undefined)
    control('inputsd').textContent = state.speed;
  if (state.minutes !== undefined)
    control('totletime').textContent = state.minutes;
  if (state.clearInput)
    box.empty(typed);
  if (state.line !== undefined)
    announcer.showLine(state.line);
  if (state.finished)
    announcer.messageDue(() => message.show());
}

function restart() {
  const state = drill.restart();
  apply(state);
  announcer.drillRestarted(state);
}

function inputtextChanged(content) {
  // Until the default drill is back, whatever lands in the box belongs to no drill.
  if (message.dialog.open) {
    box.empty();
    return;
  }
  const state = drill.inputChanged(content);
  apply(state, true);
  announcer.inputJudged(state);
}

function List1SelectionChanged(row) {
  if (message.dialog.open)
    return;
  box.dropComposition();
  const state = drill.selectLesson(row);
  apply(state);
  announcer.lessonChosen(state, captions[row]);
}

function completionAnswered() {
  // As at start nothing is selected, so a click on any lesson starts it.
  List1.clear();
  box.empty();
  restart();
  inputtext.focus();
  announcer.messageAnswered(control('text').textContent);
}

// As on the desktop, a click on a label or a chart leaves the focus where it
// is: in the box, with its composition.
control('Formmain').addEventListener('mousedown', (event) => {
  if (event.target !== inputtext && event.target !== List1.element)
    event.preventDefault();
});

// Only the box and the list take the focus, and Tab goes between them,
// unless the box's rules swallowed it (a code composing).
for (const [from, to] of [[inputtext, List1.element], [List1.element, inputtext]]) {
  from.addEventListener('keydown', (event) => {
    if (event.key === 'Tab' && !event.isComposing && !event.defaultPrevented) {
      event.preventDefault();
      to.focus();
    }
  });
}

// A click on the chart on show swaps it for the other.
for (const [shown, hidden] of [['Image1', 'Image2'], ['Image2', 'Image1']]) {
  control(shown).addEventListener('click', () => {
    control(shown).classList.add('hidden');
    control(hidden).classList.remove('hidden');
  });
}

restart();
new SecondCounter(() => performance.now(), () => apply(drill.tick()));
inputtext.focus();
