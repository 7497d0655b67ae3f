// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a WebAssembly program built for WASI under node, with its arguments,
// and exits with its status: how CTest runs the tests built for the page.
import { readFileSync } from 'node:fs';
import { WASI } from 'node:wasi';

const [program, ...args] = process.argv.slice(2);
const wasi = new WASI({ version: 'preview1', args: [program, ...args], env: {}, returnOnExit: true });
const instance = await WebAssembly.instantiate(await WebAssembly.compile(readFileSync(program)),
  wasi.getImportObject());
process.exitCode = wasi.start(instance);
