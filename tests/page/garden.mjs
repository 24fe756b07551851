// Shared fixtures for the page tests: one headless Chromium per test file,
// the page opened as the application opens it, or as a card in a browser.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const PAGE = path.resolve(process.env.GARDEN_PAGE || path.join(here, '../../web/garden.html'));
export const SCREENSHOTS = path.resolve(process.env.PAGE_SCREENSHOTS || path.join(here, '../../build/screenshots'));
export const VECTORS = path.resolve(process.env.GIFT_VECTORS || path.join(here, '../vectors/codes.json'));

export const WORKED_EXAMPLE = {
  gift: { v: 1, month: 3, day: 8, who: '小雪', note: '生日快乐', entrance: 'seed' },
  code: 'KQ1.eyJ2IjoxLCJtb250aCI6MywiZGF5Ijo4LCJ3aG8iOiLlsI_pm6oiLCJub3RlIjoi55Sf5pel5b-r5LmQIiwiZW50cmFuY2UiOiJzZWVkIn0',
};

export const EDITOR = { width: 790, height: 660 };
export const EDITOR_MIN = { width: 370, height: 480 };
export const PENDANT = { width: 258, height: 366 };

const CHROMIUM_ARGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run',
];

export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'garden-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
    viewport: EDITOR,
    locale: 'zh-CN',
  });
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'garden-pages-'));
  return {
    context,
    scratch,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
      fs.rmSync(scratch, { recursive: true, force: true });
    },
  };
}

// Stands in for WebKit's message handler. It runs before any page script and
// keeps a structured copy of each message, as WebKit hands the app a copy.
// It also notes whether window.brevinGarden could be called at that moment.
function installHandler() {
  window.__posted = [];
  window.__callable = [];
  window.webkit = {
    messageHandlers: {
      brevinGift: {
        postMessage(message) {
          window.__posted.push(structuredClone(message));
          const api = window.brevinGarden;
          window.__callable.push(!!api && ['gift', 'compose', 'openGift', 'desktopFrame'].every(f => typeof api[f] === 'function'));
        },
      },
    },
  };
}

// Opens the page. `app` stubs the application's message handler; `file`
// opens another copy of the page (a card). Motion is reduced unless asked
// for, so that entrances do not hold up clicks on what they bring in.
export async function open(browser, { app = true, viewport = EDITOR, file = PAGE, reducedMotion = 'reduce' } = {}) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e));
  page.on('dialog', d => { errors.push(new Error('dialog: ' + d.message())); d.dismiss(); });
  page.errors = errors;
  await page.setViewportSize(viewport);
  await page.emulateMedia({ reducedMotion });
  if (app) await page.addInitScript(installHandler);
  await page.goto(pathToFileURL(file).href);
  return page;
}

export const posted = page => page.evaluate(() => window.__posted);

export const openGift = (page, gift, mode) => page.evaluate(([g, m]) => window.brevinGarden.openGift(g, m), [gift, mode]);
export const giftOf = page => page.evaluate(() => window.brevinGarden.gift());
export const visibleFace = page => page.evaluate(() =>
  ['compose', 'read', 'pendant', 'card'].filter(id => !document.getElementById(id).hidden));

// An HTML attribute value in double quotes: only these four need escaping.
export function attributeValue(text) {
  return text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

const TEMPLATE = '<meta name="brevin-gift" content="">';
let cardSerial = 0;

// A copy of the page with its gift tag filled the way an export fills it.
// `content === null` removes the tag altogether.
export function cardFile(browser, content) {
  const html = fs.readFileSync(PAGE, 'utf8');
  if (!html.includes(TEMPLATE)) throw new Error('the page has lost its gift tag');
  const tag = content === null ? '' : `<meta name="brevin-gift" content="${attributeValue(content)}">`;
  const file = path.join(browser.scratch, `card-${++cardSerial}.html`);
  fs.writeFileSync(file, html.replace(TEMPLATE, () => tag));
  return file;
}

// The code an application would write for a letter object.
export function codeOf(letter) {
  return 'KQ1.' + Buffer.from(JSON.stringify(letter), 'utf8').toString('base64url');
}

export function screenshotPath(name) {
  fs.mkdirSync(SCREENSHOTS, { recursive: true });
  return path.join(SCREENSHOTS, name);
}
