// SPDX-License-Identifier: GPL-3.0-or-later
// Prints, as JSON, what the page shows as the default drill starts, from the
// very module the page carries, run here as the page runs it:
//
//   node opening_state.mjs ENGINE.wasm
//
// so that the page can show its first line as it is parsed, before its
// script has the engine, and the engine then takes over the same state.
import { readFileSync } from 'node:fs';

import { Drill } from './drill.js';

const drill = await Drill.load(readFileSync(process.argv[2]));
console.log(JSON.stringify(drill.restart()));
