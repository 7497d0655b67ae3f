// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's browsers, not headless, on a private X server or the display the
// caller gives, each opened on one page behind one small interface:
// Chromium driven by playwright-core, Firefox ESR by puppeteer-core over
// WebDriver BiDi (playwright-core drives only its own build of Firefox).
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { join } from 'node:path';

// Installed into the build by scripts/build-web.sh --tests.
if (!existsSync(join(process.env.KESTROVA_NODE_MODULES, 'playwright-core'))) {
  console.log(`no browser drivers in ${process.env.KESTROVA_NODE_MODULES}: bash scripts/build-web.sh --tests`);
  process.exit(77);
}
const require = createRequire(process.env.KESTROVA_NODE_MODULES + '/');
const { chromium } = require('playwright-core');
const puppeteer = require('puppeteer-core');

export const executables = {
  chromium: '/usr/bin/chromium', firefox: '/usr/bin/firefox-esr', webkitgtk: '/usr/bin/WebKitWebDriver',
};

// Xvfb on a display number of its own choosing.
export async function startXServer() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '800x600x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const display = await new Promise((resolve, reject) => {
    let text = '';
    server.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n'))
        resolve(':' + text.trim());
    });
    server.on('exit', () => reject(new Error('Xvfb did not start')));
  });
  return { display, stop: () => server.kill() };
}

// The browser `name` with the page at `address` open and ready: its lessons
// in the list, put there once its engine has taken over, in the same turn as
// the rest of the page's start (the first line is painted before that, as
// the page is parsed, and the box has the focus from the first). It keeps what
// the page says on the console (`messages`) and the addresses it asks for
// (`requests`), the page's own first.
export async function openPage(name, address, env) {
  const profile = mkdtempSync(join(tmpdir(), 'kestrova-browser-'));
  const open = { chromium: openInChromium, firefox: openInFirefox, webkitgtk: openInWebKit }[name];
  const browser = await open(address, env, profile);
  const close = browser.close;
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  await browser.evaluate(() => new Promise((resolve) => {
    const ready = () => document.getElementById('List1').childElementCount > 0 ? resolve() : setTimeout(ready, 10);
    ready();
  }));
  return browser;
}

// What both drivers' pages do alike, once the page is at `address`: each
// has what the page says (`messages`) and asks for (`requests`).
async function driven(page, address, { insertText, resize, close }) {
  const messages = [];
  page.on('console', (message) => messages.push(message.text()));
  page.on('pageerror', (error) => messages.push(error.message));
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(address);
  return {
    messages, requests, insertText, close,
    evaluate: (f, arg) => page.evaluate(f, arg),
    press: (key) => page.keyboard.press(key),
    click: (selector) => page.click(selector),
    // The page's window, 492 × 502 from its top-left corner, whatever room
    // the browser's window leaves it on a small screen.
    screenshot: async (path) => {
      await resize({ width: 492, height: 502 });
      await page.screenshot({ path });
    },
  };
}

async function openInChromium(address, env, profile) {
  // Drawn without a GPU process: on Xvfb its pictures of the page fail now and then.
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: executables.chromium, headless: false, env,
    viewport: null, args: ['--window-position=0,0', '--window-size=600,600', '--disable-gpu',
      // Chromium tells a screen reader of its pages only once it is asked for them.
      ...(env.KESTROVA_SCREEN_READER ? ['--force-renderer-accessibility'] : [])],
  });
  const page = context.pages()[0] ?? await context.newPage();
  return driven(page, address, {
    insertText: (text) => page.keyboard.insertText(text),
    resize: (size) => page.setViewportSize(size),
    close: () => context.close(),
  });
}

async function openInFirefox(address, env, profile) {
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: executables.firefox, headless: false, userDataDir: profile, env,
    defaultViewport: null, args: ['--window-size=600,600'],
    // Left true, Firefox fakes the focus, and keys bypass the input method.
    extraPrefsFirefox: {
      'focusmanager.testmode': false,
      // Its accessibility service on from the start (-1), for a screen reader.
      ...(env.KESTROVA_SCREEN_READER ? { 'accessibility.force_disabled': -1 } : {}),
    },
  });
  const [page] = await browser.pages();
  return driven(page, address, {
    // WebDriver BiDi inserts one character at a time.
    insertText: async (text) => {
      for (const character of text)
        await page.keyboard.sendCharacter(character);
    },
    resize: (size) => page.setViewport(size),
    close: () => browser.close(),
  });
}

export const installed = (name) => existsSync(executables[name]);

// WebKitGTK's own browser for automation, MiniBrowser, through Debian's
// WebKitWebDriver, spoken to over WebDriver's HTTP: no npm driver speaks
// to it. WebDriver tells nothing of the page's console or requests: those
// stay empty.
async function openInWebKit(address, env, profile) {
  const port = await freePort();
  // MiniBrowser keeps what it keeps under XDG's folders: the profile's.
  const server = spawn(executables.webkitgtk, [`--port=${port}`], {
    env: { ...env, XDG_CACHE_HOME: profile, XDG_DATA_HOME: profile }, stdio: 'ignore', detached: true,
  });
  const call = async (method, path, body) => {
    const response = await fetch(`http://127.0.0.1:${port}${path}`, {
      method, headers: { 'Content-Type': 'application/json' }, body: body && JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok)
      throw new Error(`WebKitWebDriver: ${method} ${path}: ${value.message}`);
    return value;
  };
  let session;
  for (let tries = 0; !session; ++tries) {
    try {
      session = await call('POST', '/session', { capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': {
        binary: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
        args: ['--automation'],
      } } } });
    } catch (error) {
      // The driver is not listening yet.
      if (tries === 50)
        throw error;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  const at = `/session/${session.sessionId}`;
  await call('POST', `${at}/url`, { url: address });
  const element = async (selector) =>
    Object.values(await call('POST', `${at}/element`, { using: 'css selector', value: selector }))[0];
  const keys = (text) => call('POST', `${at}/actions`, { actions: [{
    type: 'key', id: 'keyboard', actions: [...text].flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]),
  }] });
  return {
    messages: [], requests: [],
    evaluate: (f, arg) => call('POST', `${at}/execute/sync`, { script: `return (${f})(arguments[0]);`, args: [arg] }),
    press: (key) => keys(WEBDRIVER_KEYS[key] ?? key),
    insertText: keys,
    click: async (selector) => call('POST', `${at}/element/${await element(selector)}/click`, {}),
    screenshot: async (path) => {
      const png = await call('GET', `${at}/screenshot`);
      writeFileSync(path, Buffer.from(png, 'base64'));
    },
    close: async () => {
      await call('DELETE', at).catch(() => {});
      process.kill(-server.pid);
    },
  };
}

// The keys' names as WebDriver's key actions give them.
const WEBDRIVER_KEYS = { Enter: '\uE007', Tab: '\uE004', ArrowDown: '\uE015', ArrowUp: '\uE013' };

function freePort() {
  return new Promise((resolve) => {
    const server = createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}
