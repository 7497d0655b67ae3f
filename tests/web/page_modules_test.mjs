// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own modules under node: the drill through the very WebAssembly
// module the page carries (KESTROVA_WASM names it), the input box's events,
// and the seconds counted while the page is open.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { Announcer } from '../../web/announcer.js';
import { Drill } from '../../web/drill.js';
import { InputBox } from '../../web/input_box.js';
import { InputBoxRules } from '../../web/input_box_rules.js';
import { SecondCounter } from '../../web/second_counter.js';

const moduleBytes = readFileSync(process.env.KESTROVA_WASM);
const defaultLine = '一丁万工丐功鄢正焉下';

test('the module needs nothing from the page', () => {
  assert.deepEqual(WebAssembly.Module.imports(new WebAssembly.Module(moduleBytes)), []);
});

test('the default drill starts with its first line and nothing else to show', async () => {
  const drill = await Drill.load(moduleBytes);
  assert.deepEqual(drill.restart(), { line: defaultLine, clearInput: false, finished: false });
});

test('the lessons are the nine captions in order', async () => {
  const drill = await Drill.load(moduleBytes);
  assert.deepEqual(drill.lessonCaptions(), ['简单一区', '简单二区', '简单三区', '五笔一区', '五笔二区', '五笔三区',
    '五笔四区', '五笔五区', '文章练习']);
});

test('choosing 五笔四区 shows its line and empties the box', async () => {
  const drill = await Drill.load(moduleBytes);
  drill.restart();
  assert.deepEqual(drill.selectLesson(6), { line: '方立水炎之说就变这六', clearInput: true, finished: false });
});

test('a line typed with one slip counts it and moves on', async () => {
  const drill = await Drill.load(moduleBytes);
  drill.restart();
  assert.deepEqual(drill.inputChanged('一丁万工丐功鄢正焉'), { clearInput: false, finished: false });
  const state = drill.inputChanged('一丁万工丐功鄢正焉丅');
  assert.equal(state.errors, '1');
  assert.equal(state.speed, '600');
  assert.equal(state.clearInput, true);
  assert.equal(state.line, '邪互巧上忐卡叔督止些');
});

test('a content far longer than the module\'s memory held is read whole', async () => {
  const drill = await Drill.load(moduleBytes);
  drill.restart();
  const before = drill.engine.memory.buffer.byteLength;
  const state = drill.inputChanged(defaultLine + '字'.repeat(before));
  assert.ok(drill.engine.memory.buffer.byteLength > before);
  assert.equal(state.errors, undefined);
  assert.equal(state.line, '邪互巧上忐卡叔督止些');
});

test('the minutes run on a tick, rounded half to even', async () => {
  const drill = await Drill.load(moduleBytes);
  drill.restart();
  const shown = [];
  for (let second = 1; second <= 90; ++second)
    shown.push(drill.tick().minutes);
  assert.equal(shown[29], '0'); // half a minute
  assert.equal(shown[30], '1');
  assert.equal(shown[89], '2'); // one and a half
});

// A text box as the browser's events leave it: its value, its cursor, and
// the focus; an event's default is carried out only where nothing prevented
// it, as a browser does.
class Box extends EventTarget {
  value = '';
  selectionStart = 0;
  selectionEnd = 0;
  focused = true;
  focusChanges = 0;
  ownerDocument = { activeElement: this };
  setRangeText(text, start, end) {
    this.value = this.value.slice(0, start) + text + this.value.slice(end);
    this.selectionStart = this.selectionEnd = start + text.length;
  }
  setSelectionRange(start, end) {
    this.selectionStart = start;
    this.selectionEnd = end;
  }
  send(type, fields = {}) {
    const event = new Event(type, { cancelable: true });
    Object.assign(event, fields);
    this.dispatchEvent(event);
    return !event.defaultPrevented;
  }
  blur() {
    this.ownerDocument.activeElement = null;
    ++this.focusChanges;
    this.send('blur');
  }
  focus() {
    this.ownerDocument.activeElement = this;
    this.send('focus');
  }
}

// The steps of the browsers' event orders.
const start = (box) => box.send('compositionstart');
const update = (data) => (box) => {
  box.send('compositionupdate', { data });
  // The composition stands in the value, at the end here.
  box.value = box.value.slice(0, box.composedFrom ?? (box.composedFrom = box.value.length)) + data;
  box.selectionStart = box.selectionEnd = box.value.length;
};
const input = (isComposing, inputType = 'insertCompositionText') => (box) =>
  box.send('input', { isComposing, inputType });
const end = (data) => (box) => {
  box.composedFrom = undefined;
  box.send('compositionend', { data });
};
// A code begun: its letters on show as the composition.
const composing = (letters) => (box) => {
  for (const step of [start, update(letters), input(true)])
    step(box);
};
// A commit outside a composition: beforeinput, then the text typed unless
// prevented, then input.
const insertText = (data) => (box) => {
  if (box.send('beforeinput', { inputType: 'insertText', data, isComposing: false })) {
    box.setRangeText(data, box.selectionStart, box.selectionEnd);
    input(false, 'insertText')(box);
  }
};
const key = (name, fields = {}) => (box) => {
  const typed = box.send('keydown', { key: name, ...fields });
  box.send('keyup', { key: name, ...fields });
  return typed;
};
const click = (box) => {
  const taken = box.send('mousedown');
  box.send('mouseup');
  box.send('click');
  return taken;
};

async function boxOf(passed, options = {}) {
  const drill = await Drill.load(moduleBytes);
  const box = new Box();
  const timers = [];
  const inputBox = new InputBox(box, new InputBoxRules(drill.engine), (value) => passed.push(value), {
    now: () => 0, schedule: (run) => timers.push(run), cancel: () => {}, resetsOnTheCursorMoved: false, ...options,
  });
  return { box, inputBox, timers };
}

// Each code's letters compose, then its character lands.
const compositions = {
  'IBus in Chromium: the character comes after compositionend': [
    start, update('g'), input(true), update(''), input(true), end(''), insertText('一')],
  'fcitx5 in Chromium: the character is there at compositionend, and nothing comes after': [
    start, update('g'), input(true), update('一'), input(true), end('一')],
  'Firefox: one more input after compositionend': [
    start, update('g'), input(true), update('一'), input(true), end('一'), input(false)],
};
for (const [name, steps] of Object.entries(compositions)) {
  test(`the box passes its committed value once: ${name}`, async () => {
    const passed = [];
    const { box } = await boxOf(passed);
    for (const step of steps)
      step(box);
    assert.deepEqual(passed, ['一']);
    assert.equal(box.value, '一');
  });
}

test('the box passes nothing of a composition that lands nothing, nor its own emptying', async () => {
  const passed = [];
  const { box, inputBox } = await boxOf(passed);
  for (const step of [start, update('gg'), input(true), update(''), input(true), end('')])
    step(box);
  insertText('丁')(box);
  inputBox.empty();
  input(false)(box);
  assert.deepEqual(passed, ['丁']);
});

test('several characters committed at once are passed as one change', async () => {
  const passed = [];
  const { box } = await boxOf(passed);
  for (const step of [start, update('wq'), input(true), update('你们'), input(true), end('你们')])
    step(box);
  assert.deepEqual(passed, ['你们']);
});

test('a key that reaches the box mid-code does nothing, and the input method is told to forget the code', async () => {
  const passed = [];
  const { box } = await boxOf(passed);
  composing('gs')(box);
  assert.equal(key('Home')(box), false);
  assert.equal(box.focusChanges, 1);
  // Chromium commits the composition as the focus goes: its letters never land.
  end('gs')(box);
  assert.deepEqual(passed, []);
  assert.equal(box.value, '');
});

test("a code's letters committed as the focus goes, the cursor moved elsewhere, never land", async () => {
  const passed = [];
  const { box } = await boxOf(passed);
  composing('gs')(box);
  box.blur();
  box.selectionStart = box.selectionEnd = 0;
  end('gs')(box);
  assert.deepEqual(passed, []);
  assert.equal(box.value, '');
});

test('a key the input method takes mid-code is its own', async () => {
  const passed = [];
  const { box } = await boxOf(passed);
  composing('g')(box);
  assert.equal(key('Process')(box), true);
  assert.equal(box.focusChanges, 0);
});

test('a click in the box mid-code is swallowed, and the code goes on', async () => {
  const passed = [];
  const { box } = await boxOf(passed);
  composing('gs')(box);
  assert.equal(click(box), false);
  assert.equal(box.focusChanges, 0);
  for (const step of [update('丁'), input(true), end('丁')])
    step(box);
  assert.deepEqual(passed, ['丁']);
});

test('a code cut by the focus leaving lands nothing when its letters are committed as it goes', async () => {
  const passed = [];
  const { box } = await boxOf(passed);
  composing('gs')(box);
  box.blur();
  end('gs')(box);
  assert.deepEqual(passed, []);
  assert.equal(box.value, '');
});

test('a code cut by a lesson choice lands nothing, and the next code lands at once', async () => {
  const passed = [];
  const { box, inputBox } = await boxOf(passed);
  composing('gs')(box);
  inputBox.dropComposition();
  end('gs')(box);
  inputBox.empty();
  for (const step of [start, update('g'), input(true), update('一'), input(true), end('一')])
    step(box);
  assert.deepEqual(passed, ['一']);
});

test('a code composing as the line is judged goes on into the next line', async () => {
  const passed = [];
  const { box, inputBox } = await boxOf(passed);
  box.value = '一丁万工丐功鄢正焉';
  box.selectionStart = box.selectionEnd = box.value.length;
  composing('g')(box);
  // The line judged while the next code composes.
  inputBox.empty(true);
  assert.equal(box.focusChanges, 0);
  for (const step of [update('一'), input(true), end('一')])
    step(box);
  assert.deepEqual(passed, ['一']);
  assert.equal(box.value, '一');
});

test("a code's letters committed as the button goes down never land with the click after them", async () => {
  const passed = [];
  const { box, timers } = await boxOf(passed);
  composing('sgh')(box);
  // Chromium commits the composition before the page hears of the click.
  end('sgh')(box);
  click(box);
  assert.equal(box.focusChanges, 1);
  for (const run of timers)
    run();
  assert.deepEqual(passed, []);
  assert.equal(box.value, '');
});

test("letters held for a moment land when the timer fires a fraction early by the page's clock", async () => {
  const passed = [];
  let now = 0;
  const timers = [];
  const { box } = await boxOf(passed, { now: () => now, schedule: (run, delay) => timers.push({ run, delay }) });
  // Return, taken by the input method, commits the code's letters.
  for (const step of [start, update('sgh'), input(true), key('Process'), end('sgh')])
    step(box);
  // The timer's delay in whole milliseconds, the clock coarse.
  const [{ run, delay }] = timers;
  now = Math.floor(delay) - 0.1;
  run();
  assert.deepEqual(passed, ['sgh']);
});

test('letters the input method commits with no key, as the keyboard leaves the window, never land', async () => {
  const passed = [];
  const { box, timers } = await boxOf(passed);
  // Each letter's key, then the composition changing with it.
  start(box);
  for (const letter of ['s', 'sg', 'sgh']) {
    key('Process')(box);
    update(letter)(box);
    input(true)(box);
  }
  end('sgh')(box);
  for (const run of timers)
    run();
  assert.deepEqual(passed, []);
  assert.equal(box.value, '');
});

test('where the browser resets the input method as the cursor moves, a code on show is forgotten so', async () => {
  const passed = [];
  const { box } = await boxOf(passed, { resetsOnTheCursorMoved: true });
  box.value = '一';
  box.selectionStart = box.selectionEnd = 1;
  const moves = [];
  const setSelectionRange = box.setSelectionRange.bind(box);
  box.setSelectionRange = (start, end) => {
    moves.push([start, end]);
    setSelectionRange(start, end);
  };
  composing('sgh')(box);
  assert.equal(key('Home')(box), false);
  assert.equal(box.focusChanges, 0);
  assert.deepEqual(moves, [[1, 1]]);
  // The browser ends the composition with its letters: they never land.
  end('sgh')(box);
  assert.deepEqual(passed, ['一']);
  assert.equal(box.value, '一');
});

test('the box asks for the time again when the rules wait for a moment', async () => {
  const passed = [];
  const { box, timers } = await boxOf(passed);
  for (const step of [start, update('g'), input(true), update(''), input(true), end('')])
    step(box);
  assert.equal(timers.length, 1);
});

// A clock the test moves, and the one timer the counter waits on.
class Clock {
  now = 0;
  wake = null;
  schedule = (wake, delay) => {
    this.wake = { at: this.now + delay, run: wake };
  };
  // The timer fires `late` ms after its time, as a throttled tab's does.
  advanceTo(time, late = 0) {
    while (this.wake && this.wake.at + late <= time) {
      this.now = this.wake.at + late;
      const { run } = this.wake;
      this.wake = null;
      run();
    }
    this.now = time;
  }
}

test('a second is counted as each whole second passes', () => {
  const clock = new Clock();
  let seconds = 0;
  new SecondCounter(() => clock.now, () => ++seconds, clock.schedule);
  clock.advanceTo(999);
  assert.equal(seconds, 0);
  clock.advanceTo(1000);
  assert.equal(seconds, 1);
  clock.advanceTo(10500);
  assert.equal(seconds, 10);
});

test('a timer throttled to a minute apart loses no second', () => {
  const clock = new Clock();
  let seconds = 0;
  new SecondCounter(() => clock.now, () => ++seconds, clock.schedule);
  clock.advanceTo(61000, 59000);
  assert.equal(seconds, 60);
});

test('a line typed through at once after OK stays on show, not the line OK started with', async () => {
  // The page's line element, replaced by a fresh one as a line goes on show.
  const line = (textContent) => ({
    id: 'text', textContent, cloneNode: () => line(''), replaceWith: (fresh) => { onShow = fresh; },
  });
  let onShow = line(defaultLine);
  const frames = [];
  globalThis.document = { getElementById: (id) => (id === 'text' ? onShow : null) };
  globalThis.requestAnimationFrame = (run) => frames.push(run);
  try {
    const region = { textContent: '' };
    const announcer = new Announcer({}, region);
    announcer.messageAnswered(defaultLine);
    // The whole first line committed before the next frame: the drill moves on.
    announcer.showLine('邪互巧上忐卡叔督止些');
    for (const run of frames)
      run();
    await new Promise((resolve) => setTimeout(resolve, 10));
    assert.equal(onShow.textContent, '邪互巧上忐卡叔督止些');
    assert.notEqual(region.textContent, defaultLine);
  } finally {
    delete globalThis.document;
    delete globalThis.requestAnimationFrame;
  }
});
