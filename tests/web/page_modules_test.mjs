// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own modules under node: the drill through the very WebAssembly
// module the page carries (KESTROVA_WASM names it), the input box's events,
// and the seconds counted while the page is open.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { Drill } from '../../web/drill.js';
import { InputBox } from '../../web/input_box.js';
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

// A text box as the browser's events leave it.
class Box extends EventTarget {
  value = '';
  composition(...steps) {
    this.dispatchEvent(new Event('compositionstart'));
    for (const step of steps)
      step(this);
  }
}
const input = (isComposing) => (box) => {
  const event = new Event('input');
  event.isComposing = isComposing;
  box.dispatchEvent(event);
};
const set = (value) => (box) => {
  box.value = value;
};
const end = (box) => box.dispatchEvent(new Event('compositionend'));

const compositions = {
  // Each code's letters compose, then its character lands.
  'IBus in Chromium: the character comes after compositionend': [
    set('g'), input(true), set(''), input(true), end, set('一'), input(false)],
  'fcitx5 in Chromium: the character is there at compositionend, and nothing comes after': [
    set('一'), input(true), end],
  'Firefox: one more input after compositionend': [set('一'), input(true), end, input(false)],
};
for (const [name, steps] of Object.entries(compositions)) {
  test(`the box passes its value once: ${name}`, () => {
    const box = new Box();
    const passed = [];
    new InputBox(box, (value) => passed.push(value));
    box.composition(...steps);
    assert.deepEqual(passed, ['一']);
  });
}

test('the box passes nothing of a composition that lands nothing, nor its own emptying', () => {
  const box = new Box();
  const passed = [];
  const inputBox = new InputBox(box, (value) => passed.push(value));
  box.composition(set('gg'), input(true), set(''), input(true), end);
  box.value = '丁';
  input(false)(box);
  inputBox.empty();
  input(false)(box);
  assert.deepEqual(passed, ['丁']);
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
