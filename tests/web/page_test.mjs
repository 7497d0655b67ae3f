// SPDX-License-Identifier: GPL-3.0-or-later
// The page, kestrova.html as the build makes it, in a real browser on a
// private X server: what the learner sees as they type, choose lessons,
// finish a drill and swap the charts. The browser is KESTROVA_BROWSER
// (chromium or firefox); the page KESTROVA_PAGE.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { installed, openPage, startXServer } from './browsers.mjs';

const browserName = process.env.KESTROVA_BROWSER;
if (!installed(browserName)) {
  console.log(`${browserName} is not installed`);
  process.exit(77);
}
const address = pathToFileURL(process.env.KESTROVA_PAGE).href;
const defaultLine = '一丁万工丐功鄢正焉下';
const lesson4 = ['方立水炎之说就变这六', '冰普帝注洋淡学米料炒', '迷社实宵灾'];

let xServer;
before(async () => {
  xServer = await startXServer();
});
after(() => xServer.stop());

// A fresh page for each case; it must say nothing on the console, and ask
// for nothing but itself (Firefox counts its icon's data address too).
// A case that `probes` the page's policy judges what was refused itself.
async function withPage(run, from = address, { probes = false } = {}) {
  const page = await openPage(browserName, from, { ...process.env, DISPLAY: xServer.display });
  try {
    await run(page);
    if (probes)
      return;
    assert.deepEqual(page.messages, []);
    assert.deepEqual(page.requests.filter((url) => url !== from && !url.startsWith('data:')), []);
  } finally {
    await page.close();
  }
}

const shown = (page) => page.evaluate(() => {
  const text = (id) => document.getElementById(id).textContent;
  return {
    line: text('text'), box: document.getElementById('inputtext').value, errors: text('texterror'),
    speed: text('inputsd'), minutes: text('totletime'), focus: document.activeElement.id,
    selected: [...document.querySelectorAll('#List1 [aria-selected="true"]')].map((option) => option.textContent),
    message: document.getElementById('message').open,
  };
});

const until = async (page, ready, what) => {
  for (let tries = 0; tries < 100; ++tries) {
    if (ready(await shown(page)))
      return;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  throw new Error(`timed out waiting for ${what}: ${JSON.stringify(await shown(page))}`);
};

// Tab to the list, and one step down it: the next lesson starts.
async function stepToNextLesson(page) {
  await page.press('Tab');
  await until(page, (state) => state.focus === 'List1', 'the list to take the focus');
  await page.press('ArrowDown');
  await until(page, (state) => state.focus === 'inputtext', 'the focus back in the box');
}

async function typeLesson4(page) {
  for (const line of lesson4) {
    await until(page, (state) => state.line === line, line);
    await page.insertText(line);
  }
  await until(page, (state) => state.message, 'the completion message');
}

test('the page opens as the window does', () => withPage(async (page) => {
  assert.deepEqual(await shown(page), {
    line: defaultLine, box: '', errors: '0', speed: '0', minutes: '0', focus: 'inputtext', selected: [],
    message: false,
  });
  assert.equal(await page.evaluate(() => document.title), 'Kestrova');
}));

// The page's own web server, which counts what it is asked for.
async function withServer(run) {
  const asked = [];
  const server = createServer((request, response) => {
    asked.push(request.url);
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(readFileSync(process.env.KESTROVA_PAGE));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    await run(`http://127.0.0.1:${server.address().port}`, asked);
  } finally {
    server.close();
  }
}

test('a line typed right moves on with no error', () => withPage(async (page) => {
  await page.insertText(defaultLine);
  await until(page, (state) => state.line === '邪互巧上忐卡叔督止些', 'the next line');
  const state = await shown(page);
  assert.equal(state.errors, '0');
  assert.equal(state.box, '');
  assert.notEqual(state.speed, '0');
}));

test('lessons are chosen with the keyboard, each step starting one', () => withPage(async (page) => {
  await stepToNextLesson(page);
  assert.equal((await shown(page)).line, '一丁卜匕了厂乙工丐正');
  await stepToNextLesson(page);
  const state = await shown(page);
  assert.equal(state.line, '二力十子又九七人入八');
  assert.deepEqual(state.selected, ['简单二区']);
}));

test('a slip is counted and comes back at the end, and the drill finishes', () => withPage(async (page) => {
  for (let step = 0; step < 7; ++step)
    await stepToNextLesson(page);
  assert.deepEqual((await shown(page)).selected, ['五笔四区']);
  assert.equal((await shown(page)).line, lesson4[0]);
  await page.insertText('万' + lesson4[0].slice(1));
  await until(page, (state) => state.line === lesson4[1], 'the second line');
  assert.equal((await shown(page)).errors, '1');
  await page.insertText(lesson4[1]);
  await until(page, (state) => state.line === lesson4[2] + lesson4[0][0], 'the slip back at the end');
  await page.insertText(lesson4[2] + lesson4[0][0]);
  await until(page, (state) => state.message, 'the completion message');
  assert.deepEqual(await page.evaluate(() => [document.getElementById('messageTitle').textContent,
    document.getElementById('messageText').textContent]), ['Kestrova', '练习完成！']);
  const state = await shown(page);
  assert.equal(state.box, '');
  assert.equal(state.errors, '1');
}));

test('the completion message ignores the keys on their way, then OK starts over', () => withPage(async (page) => {
  for (let step = 0; step < 7; ++step)
    await stepToNextLesson(page);
  await typeLesson4(page);
  // Return at once: still on its way as the message came up.
  await page.press('Enter');
  assert.equal((await shown(page)).message, true);
  await new Promise((resolve) => setTimeout(resolve, 600));
  await page.press('Enter');
  await until(page, (state) => !state.message && state.focus === 'inputtext', 'OK and the focus in the box');
  assert.equal((await shown(page)).line, defaultLine);
  assert.deepEqual((await shown(page)).selected, []);
  await page.insertText(defaultLine);
  await until(page, (state) => state.line === '邪互巧上忐卡叔督止些', 'typing on at once');
}));

test('a click swaps the charts, leaving the box and the line as they are', () => withPage(async (page) => {
  await page.insertText('一丁');
  const charts = () => page.evaluate(() => ['Image1', 'Image2'].map((id) => {
    const box = document.getElementById(id).getBoundingClientRect();
    return [box.left, box.top, box.width, box.height];
  }));
  assert.deepEqual(await charts(), [[24, 152, 400, 258], [0, 0, 0, 0]]);
  await page.click('#Image1');
  // The left-hand chart is 4 pixels taller: a strip of the page shows below the other.
  assert.deepEqual(await charts(), [[0, 0, 0, 0], [24, 152, 400, 254]]);
  const state = await shown(page);
  assert.equal(state.box, '一丁');
  assert.equal(state.line, defaultLine);
  assert.equal(state.focus, 'inputtext');
  await page.click('#Image2');
  assert.deepEqual(await charts(), [[24, 152, 400, 258], [0, 0, 0, 0]]);
}));

test('served by a web server, it asks for nothing more and keeps nothing', () => withServer((origin, asked) =>
  withPage(async (page) => {
    await page.insertText(defaultLine);
    await until(page, (state) => state.line === '邪互巧上忐卡叔督止些', 'the next line');
    assert.deepEqual(await page.evaluate(async () => [document.cookie, localStorage.length, sessionStorage.length,
      (await indexedDB.databases()).length, (await navigator.serviceWorker.getRegistrations()).length]),
    ['', 0, 0, 0, 0]);
    assert.deepEqual(asked, ['/kestrova.html']);
  }, `${origin}/kestrova.html`)));

test('its own policy refuses what it has no use for, even from its own server', () => withServer((origin, asked) =>
  withPage(async (page) => {
    const refused = await page.evaluate(async () => {
      const refusals = [];
      document.addEventListener('securitypolicyviolation', (event) => refusals.push(event.effectiveDirective));
      const picture = new Image();
      picture.src = '/picture.png';
      await fetch('/data').catch(() => {});
      const style = document.createElement('style');
      style.textContent = '#text { color: red; }';
      document.head.append(style);
      await new Promise((resolve) => setTimeout(resolve, 300));
      return refusals.sort();
    });
    assert.deepEqual(refused, ['connect-src', 'img-src', 'style-src-elem']);
    assert.deepEqual(asked, ['/kestrova.html']);
  }, `${origin}/kestrova.html`, { probes: true })));

// Where each control is, in CSS pixels as the window's at 96 dpi: those that
// size themselves to their text by their top-left corner alone.
const layout = {
  text: [24, 24], inputtext: [24, 80, 313, 33], Label3: [360, 72, 49, 17], label4: [24, 424, 65, 17],
  texterror: [432, 64], Label1: [360, 8, 65, 17], inputsd: [400, 32], Label6: [432, 40, 57, 17],
  Label2: [256, 464, 193, 25], List1: [96, 424, 113, 17], Label5: [360, 104, 81, 17], totletime: [400, 120],
  Label8: [432, 128, 33, 17], Image1: [24, 152, 400, 258],
};
// The font of each control: a Song face for the line, the box and 分钟's
// unit, a sans elsewhere; points at 96 dpi.
const song = '"SimSun", "Songti SC", "Noto Serif CJK SC", serif';
const fonts = {
  text: [song, '29px'], inputtext: [song, '29px'], Label6: [song, '13px'], texterror: ['sans', '24px'],
  inputsd: ['sans', '24px'], totletime: ['sans', '24px'], Label1: ['sans', '12px'], List1: ['sans', '12px'],
};

test('each control is where the window has it, in its font', () => withPage(async (page) => {
  const placed = await page.evaluate((ids) => Object.fromEntries(ids.map((id) => {
    const box = document.getElementById(id).getBoundingClientRect();
    const style = getComputedStyle(document.getElementById(id));
    return [id, { box: [box.left, box.top, box.width, box.height], font: [style.fontFamily, style.fontSize] }];
  })), Object.keys(layout));
  for (const [id, wanted] of Object.entries(layout))
    assert.deepEqual(placed[id].box.slice(0, wanted.length), wanted, id);
  for (const [id, [family, size]] of Object.entries(fonts)) {
    const [shownFamily, shownSize] = placed[id]?.font ?? await page.evaluate((control) => {
      const style = getComputedStyle(document.getElementById(control));
      return [style.fontFamily, style.fontSize];
    }, id);
    assert.equal(shownSize, size, id);
    if (family === 'sans')
      assert.match(shownFamily, /sans-serif$/, id);
    else
      assert.equal(shownFamily.replace(/["']/g, ''), family.replace(/["']/g, ''), id);
  }
}));

test('only the box and the list take the focus, and Tab goes between them', () => withPage(async (page) => {
  const focusable = await page.evaluate(() => [...document.querySelectorAll('#Formmain *')]
    .filter((element) => element.tabIndex >= 0).map((element) => element.id));
  assert.deepEqual(focusable, ['inputtext', 'List1']);
  const focusAfterTab = [];
  for (let step = 0; step < 3; ++step) {
    await page.press('Tab');
    focusAfterTab.push(await page.evaluate(() => document.activeElement.id));
  }
  assert.deepEqual(focusAfterTab, ['List1', 'inputtext', 'List1']);
  assert.equal(await page.evaluate(() => document.getElementById('List1').getAttribute('role')), 'listbox');
}));

test('a lesson clicked in the list starts it, the focus staying in the box', () => withPage(async (page) => {
  await page.insertText('一丁');
  await page.click('#List1 [role="option"]');
  await until(page, (state) => state.line === '一丁卜匕了厂乙工丐正', 'the lesson clicked');
  const state = await shown(page);
  assert.equal(state.box, '');
  assert.equal(state.focus, 'inputtext');
  assert.deepEqual(state.selected, ['简单一区']);
}));
