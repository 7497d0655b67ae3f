// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the page, kestrova.html, against its floor, floor.html (the same
// line and box in the same faces, with no engine):
//
//   KESTROVA_NODE_MODULES=build-web/node_modules node bench/measure_page.mjs PAGE FLOOR [ROUNDS]
//
// Prints the page's size and what each part of it weighs, then, in Debian's
// Chromium and Firefox ESR on a private X server, the time from navigation to
// the first frame that paints the line, for ROUNDS cold loads of each (a
// fresh browser and profile for each load; the two pages in turn, the
// machine's file cache as it is); the browser's own first contentful paint
// of each; and the page's time to the first frame with its lessons in the
// list, put there once its engine has taken over.
// Prints figures only; fails on nothing.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

import { executables, installed, startXServer } from '../tests/web/browsers.mjs';

const require = createRequire(process.env.KESTROVA_NODE_MODULES + '/');
const { chromium } = require('playwright-core');
const puppeteer = require('puppeteer-core');

const [pagePath, floorPath, roundsText = '7'] = process.argv.slice(2);
const rounds = Number(roundsText);

// What each part of the page weighs, as the built file carries it.
function parts(text) {
  const weigh = (pattern) => [...text.matchAll(pattern)].reduce((sum, match) => sum + Buffer.byteLength(match[0]), 0);
  const engine = weigh(/const engineBase64 = "[^"]*";/g);
  const weights = {
    engine,
    script: weigh(/<script type="module">[\s\S]*?<\/script>/g) - engine,
    styles: weigh(/<style>[\s\S]*?<\/style>/g),
    charts: weigh(/<svg [\s\S]*?<\/svg>/g),
    icon: weigh(/<link rel="icon"[^>]*>/g),
  };
  const whole = Buffer.byteLength(text);
  weights.rest = whole - Object.values(weights).reduce((sum, weight) => sum + weight, 0);
  return { whole, weights };
}

const kb = (bytes) => (bytes / 1024).toFixed(1);
const page = readFileSync(pagePath);
const { whole, weights } = parts(page.toString('utf-8'));
console.log(`kestrova.html: ${kb(whole)} KB (${whole} bytes), ${kb(gzipSync(page, { level: 9 }).length)} KB gzipped`);
for (const [part, weight] of Object.entries(weights))
  console.log(`  ${part.padEnd(7)} ${kb(weight).padStart(6)} KB  ${(100 * weight / whole).toFixed(0).padStart(3)} %`);
console.log(`floor.html:    ${kb(readFileSync(floorPath).length)} KB`);

// Runs in the page before its own script: the times (on the page's clock,
// from navigation) of the first animation frame with the line in it, what
// the frame paints, and of the first with the lessons in the list.
const watchLine = () => {
  const look = (time) => {
    if (window.linePaintedAt === undefined && document.getElementById('text')?.textContent)
      window.linePaintedAt = time;
    if (document.getElementById('List1')?.childElementCount > 0)
      window.readyAt = time;
    else
      requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
};
// The floor has no lessons: only the page is waited for to be ready.
const linePainted = (untilReady) => new Promise((resolve) => {
  const firstPaint = () => performance.getEntriesByName('first-contentful-paint')[0]?.startTime;
  const wait = () => window.linePaintedAt !== undefined && (!untilReady || window.readyAt !== undefined) &&
    firstPaint() !== undefined ? resolve({ line: window.linePaintedAt, ready: window.readyAt, firstPaint: firstPaint() })
    : setTimeout(wait, 20);
  wait();
});

async function loadInChromium(address, untilReady, env, profile) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: executables.chromium, headless: false, env,
    viewport: null, args: ['--window-position=0,0', '--window-size=600,600', '--disable-gpu'],
  });
  try {
    const tab = context.pages()[0] ?? await context.newPage();
    await tab.addInitScript(watchLine);
    await tab.goto(address);
    return await tab.evaluate(linePainted, untilReady);
  } finally {
    await context.close();
  }
}

async function loadInFirefox(address, untilReady, env, profile) {
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: executables.firefox, headless: false, userDataDir: profile, env,
    defaultViewport: null, args: ['--window-size=600,600'],
  });
  try {
    const [tab] = await browser.pages();
    await tab.evaluateOnNewDocument(watchLine);
    await tab.goto(address);
    return await tab.evaluate(linePainted, untilReady);
  } finally {
    await browser.close();
  }
}

const loaders = { chromium: loadInChromium, firefox: loadInFirefox };
const addresses = { page: pathToFileURL(resolve(pagePath)).href, floor: pathToFileURL(resolve(floorPath)).href };
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const server = await startXServer();
const env = { ...process.env, DISPLAY: server.display };
const results = {};
try {
  for (const browser of Object.keys(loaders).filter(installed)) {
    results[browser] = { page: [], floor: [] };
    for (let round = 0; round < rounds; ++round) {
      for (const which of ['floor', 'page']) {
        const profile = mkdtempSync(join(tmpdir(), 'kestrova-bench-'));
        try {
          results[browser][which].push(await loaders[browser](addresses[which], which === 'page', env, profile));
        } finally {
          rmSync(profile, { recursive: true, force: true });
        }
      }
    }
  }
} finally {
  server.stop();
}

const figures = (values) => [Math.min(...values), median(values), Math.max(...values)]
  .map((value) => value.toFixed(0)).join(' / ');
// A row for each browser: the floor's and the page's `figure`, and the
// median of each round's ratio, page to floor.
function against(title, figure) {
  console.log(`\n${title}, ms from navigation, ${rounds} cold loads each (min / median / max):`);
  console.log(`${''.padEnd(10)}${'floor.html'.padStart(22)}${'kestrova.html'.padStart(22)}${'ratio'.padStart(8)}`);
  for (const [browser, { page: pageLoads, floor: floorLoads }] of Object.entries(results)) {
    const [pageTimes, floorTimes] = [pageLoads, floorLoads].map((loads) => loads.map((load) => load[figure]));
    const ratio = median(pageTimes.map((time, round) => time / floorTimes[round]));
    console.log(`${browser.padEnd(10)}${figures(floorTimes).padStart(22)}${figures(pageTimes).padStart(22)}` +
                `${ratio.toFixed(2).padStart(7)}×`);
  }
}
against('First line painted (the first animation frame with it)', 'line');
against('First contentful paint, as the browser tells it', 'firstPaint');
console.log('\nThe page ready, its lessons in the list, ms from navigation (min / median / max):');
for (const [browser, { page: pageLoads }] of Object.entries(results))
  console.log(`${browser.padEnd(10)}${figures(pageLoads.map((load) => load.ready)).padStart(44)}`);
console.log('The aim: within 1.1× of the floor, in one file under 160 KB.');
