// SPDX-License-Identifier: GPL-3.0-or-later
// A release's kestrova.html as a learner opens it, from disk (file://), in
// Debian's Chromium and Firefox ESR on a private X server, driven as the
// page's tests drive them (tests/web/browsers.mjs): it must show the default
// lesson's first line and say nothing on the console.
//   KESTROVA_NODE_MODULES=DIR node page_from_disk.mjs PAGE
import { pathToFileURL } from 'node:url';

import { openPage, startXServer } from '../web/browsers.mjs';

const firstLine = '一丁万工丐功鄢正焉下';
const address = pathToFileURL(process.argv[2]).href;
const xServer = await startXServer();
let failures = 0;
try {
  for (const name of ['chromium', 'firefox']) {
    const page = await openPage(name, address, { ...process.env, DISPLAY: xServer.display });
    try {
      const line = await page.evaluate(() => document.getElementById('text').textContent);
      if (line === firstLine && page.messages.length === 0) {
        console.log(`PASS: ${name} opened ${address} and shows the first line ${line}, with nothing on its console`);
      } else {
        console.log(`FAIL: ${name} opened ${address}: it shows "${line}", its console says ${JSON.stringify(page.messages)}`);
        ++failures;
      }
    } finally {
      await page.close();
    }
  }
} finally {
  xServer.stop();
}
process.exit(failures === 0 ? 0 : 1);
