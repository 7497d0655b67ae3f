// SPDX-License-Identifier: GPL-3.0-or-later
// The page open in a browser on the caller's display, answering one line for
// each line it reads: "shown", what the page shows, as JSON; "screenshot
// PATH", the page's window as a PNG, answered "ok"; "quit", closes it. It says "ready" once the page is ready, its lessons in the list. What the keys type
// comes from the caller, through the input method of its session.
//     page_driver.mjs chromium|firefox PAGE
import { createInterface } from 'node:readline';
import { pathToFileURL } from 'node:url';

import { openPage } from './browsers.mjs';

const [browserName, pagePath] = process.argv.slice(2);
const page = await openPage(browserName, pathToFileURL(pagePath).href, process.env);
// What the box holds committed, as a screen reader reads a desktop's box: its
// value without the composition the input method shows in it.
await page.evaluate(() => {
  const box = document.getElementById('inputtext');
  window.kestrovaComposition = null;
  box.addEventListener('compositionstart', () => {
    window.kestrovaComposition = { start: box.selectionStart, text: '' };
  });
  box.addEventListener('compositionupdate', (event) => {
    window.kestrovaComposition.text = event.data ?? '';
  });
  box.addEventListener('compositionend', () => {
    window.kestrovaComposition = null;
  });
});
console.log('ready');

const shown = () => page.evaluate(() => {
  const text = (id) => document.getElementById(id).textContent;
  const message = document.getElementById('message');
  return {
    line: text('text'), input: committed(), composing: window.kestrovaComposition !== null, errors: text('texterror'),
    speed: text('inputsd'), boxHasFocus: document.hasFocus() && document.activeElement.id === 'inputtext',
    message: message.open ? [text('messageTitle'), text('messageText')] : null,
    box: onScreen('#inputtext'), lessonOnShow: onScreen('#List1'),
  };
  function committed() {
    const value = document.getElementById('inputtext').value;
    const composition = window.kestrovaComposition;
    if (!composition)
      return value;
    return value.slice(0, composition.start) + value.slice(composition.start + composition.text.length);
  }
  // The middle of a control on the screen: Firefox says where the page is;
  // Chromium's page is below its toolbar, the width of the window.
  function onScreen(selector) {
    const box = document.querySelector(selector).getBoundingClientRect();
    const left = window.mozInnerScreenX ?? window.screenX + (window.outerWidth - window.innerWidth) / 2;
    const top = window.mozInnerScreenY ?? window.screenY + window.outerHeight - window.innerHeight;
    return [Math.round(left + box.left + box.width / 2), Math.round(top + box.top + box.height / 2)];
  }
});

for await (const command of createInterface({ input: process.stdin })) {
  if (command === 'shown') {
    console.log(JSON.stringify({ ...await shown(), console: page.messages }));
  } else if (command.startsWith('screenshot ')) {
    await page.screenshot(command.slice('screenshot '.length));
    console.log('ok');
  } else if (command === 'quit') {
    break;
  }
}
await page.close();
