// A picture of every face, for people to look at: <build>/screenshots/.
// The entrances are left to play out, as a user would see them.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { launch, open, openGift, cardFile, codeOf, screenshotPath, WORKED_EXAMPLE, EDITOR, EDITOR_MIN, PENDANT } from './garden.mjs';

const ENTRANCE_MS = 4300;
const motion = { reducedMotion: 'no-preference' };
const LETTER = {
  v: 1, month: 3, day: 8, who: '小雪', entrance: 'seed',
  note: '生日快乐！\n愿你每一天都像三月的桃花一样明亮。今年也要好好吃饭，好好睡觉，想去的地方都去看看。',
};

describe('screenshots', () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(() => browser.close());

  test('compose, at the editor size and its smallest size', async () => {
    const page = await open(browser, motion);
    await page.selectOption('#f-month', '3');
    await page.selectOption('#f-day', '8');
    await page.fill('#f-who', LETTER.who);
    await page.fill('#f-note', LETTER.note);
    await page.waitForTimeout(900);
    await page.screenshot({ path: screenshotPath('compose.png') });
    await page.setViewportSize(EDITOR_MIN);
    await page.waitForTimeout(300);
    await page.screenshot({ path: screenshotPath('compose-narrow.png'), fullPage: true });
  });

  test('read, with each entrance', async () => {
    const page = await open(browser, motion);
    for (const [entrance, month, day] of [['seed', 3, 8], ['bell', 9, 21]]) {
      await openGift(page, { ...LETTER, month, day, entrance }, 'read');
      await page.waitForTimeout(ENTRANCE_MS);
      await page.screenshot({ path: screenshotPath(`read-${entrance}.png`) });
    }
    await page.setViewportSize(EDITOR_MIN);
    await page.waitForTimeout(300);
    await page.screenshot({ path: screenshotPath('read-narrow.png'), fullPage: true });
  });

  test('pendant: transparent, and over a desktop', async () => {
    const page = await open(browser, { ...motion, viewport: PENDANT });
    await openGift(page, LETTER, 'pendant');
    for (let i = 0; i < 40; i++) await page.evaluate(() => window.brevinGarden.desktopFrame());
    const png = await page.screenshot({ path: screenshotPath('pendant.png'), omitBackground: true });

    const desktop = await browser.context.newPage();
    await desktop.setViewportSize({ width: 720, height: 450 });
    await desktop.setContent(`<body style="margin:0;height:100vh;background:
        radial-gradient(circle at 20% 30%, #5b7fb8, transparent 60%), radial-gradient(circle at 80% 80%, #2e4f6e, transparent 55%),
        linear-gradient(135deg, #1f3350, #3b5f86 55%, #7a9cc2)">
      <img id="p" style="position:absolute;right:36px;bottom:24px;width:258px;height:366px"></body>`);
    await desktop.$eval('#p', (img, src) => new Promise(done => { img.onload = done; img.src = src; }), 'data:image/png;base64,' + png.toString('base64'));
    // Where the tree is not, the pendant must let the desktop show through.
    const corners = await desktop.evaluate(() => {
      const img = document.getElementById('p');
      const c = document.createElement('canvas');
      c.width = img.naturalWidth; c.height = img.naturalHeight;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return [[0, 0], [c.width - 1, 0], [0, c.height - 1], [c.width - 1, c.height - 1]].map(([x, y]) => g.getImageData(x, y, 1, 1).data[3]);
    });
    assert.deepEqual(corners, [0, 0, 0, 0]);
    await desktop.screenshot({ path: screenshotPath('pendant-on-desktop.png') });
    await desktop.close();
  });

  test('card, readable and unreadable', async () => {
    const viewport = { width: 1000, height: 720 };
    const card = await open(browser, { ...motion, viewport, file: cardFile(browser, codeOf(LETTER)), app: false });
    await card.waitForTimeout(ENTRANCE_MS);
    await card.screenshot({ path: screenshotPath('card.png') });
    await card.setViewportSize({ width: 390, height: 760 });
    await card.screenshot({ path: screenshotPath('card-phone.png'), fullPage: true });
    const lost = await open(browser, { ...motion, viewport, file: cardFile(browser, 'KQ1.broken'), app: false });
    await lost.screenshot({ path: screenshotPath('card-unreadable.png') });
    assert.ok(fs.statSync(screenshotPath('card.png')).size > 0);
  });

  test('a hostile letter', async () => {
    const page = await open(browser, motion);
    await openGift(page, {
      v: 1, month: 12, day: 31, entrance: 'bell', who: '\u202e<b>' + 'W'.repeat(44),
      note: '<script>alert(1)</script>' + '🌸'.repeat(100) + 'a' + '\u0301\u0489'.repeat(60) + '☀'.repeat(90),
    }, 'read');
    await page.waitForTimeout(ENTRANCE_MS);
    await page.screenshot({ path: screenshotPath('read-hostile.png') });
  });
});
