// SPDX-License-Identifier: GPL-3.0-or-later
// The drill of the engine's WebAssembly module, with text as JavaScript
// strings: each operation returns the displays it changes, as the desktop's
// DisplayState does.

// The module's text is UTF-16 (the drill's and the input box's rules').
export const utf16 = new TextDecoder('utf-16le');

// The state an operation returns, as kestrova_wasm.cpp lays it out: four
// text pointers, four lengths (-1: the display keeps what it shows), then
// clearInput and finished.
const displays = ['line', 'errors', 'speed', 'minutes'];

export class Drill {
  static async load(moduleBytes) {
    const { instance } = await WebAssembly.instantiate(moduleBytes);
    return new Drill(instance.exports);
  }

  constructor(engine) {
    this.engine = engine;
    engine._initialize();
    this.session = engine.kestrova_create();
  }

  restart() {
    return this.read(this.engine.kestrova_restart(this.session));
  }

  selectLesson(index) {
    return this.read(this.engine.kestrova_select_lesson(this.session, index));
  }

  tick() {
    return this.read(this.engine.kestrova_tick(this.session));
  }

  inputChanged(content) {
    const buffer = this.engine.kestrova_input_buffer(this.session, content.length);
    // Only now: making room may have grown the memory.
    const units = new Uint16Array(this.engine.memory.buffer, buffer, content.length);
    for (let i = 0; i < content.length; ++i)
      units[i] = content.charCodeAt(i);
    return this.read(this.engine.kestrova_input_changed(this.session));
  }

  lessonCaptions() {
    const captions = [];
    for (let i = 0; i < this.engine.kestrova_lesson_count(); ++i)
      captions.push(this.text(this.engine.kestrova_lesson_caption(i), this.engine.kestrova_lesson_caption_length(i)));
    return captions;
  }

  read(address) {
    const fields = new Int32Array(this.engine.memory.buffer, address, 10);
    const state = { clearInput: fields[8] !== 0, finished: fields[9] !== 0 };
    displays.forEach((display, i) => {
      if (fields[4 + i] >= 0)
        state[display] = this.text(fields[i], fields[4 + i]);
    });
    return state;
  }

  text(address, length) {
    return utf16.decode(new Uint8Array(this.engine.memory.buffer, address, 2 * length));
  }
}
