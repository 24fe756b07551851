// The page as the application drives it: messages out, the four calls in.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import { launch, open, posted, openGift, giftOf, visibleFace, PAGE, EDITOR_MIN, PENDANT } from './garden.mjs';

const LETTER = { v: 1, month: 3, day: 8, who: '小雪', note: '生日快乐', entrance: 'seed' };

async function write(page, { month, day, who, note, entrance }) {
  await page.selectOption('#f-month', String(month));
  await page.selectOption('#f-day', String(day));
  await page.fill('#f-who', who);
  await page.fill('#f-note', note);
  await page.click(`label:has(input[name="entrance"][value="${entrance}"])`);
}

describe('script interface', () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(() => browser.close());

  test('posts "ready" once per load, when the interface can already be called', async () => {
    const page = await open(browser);
    assert.deepEqual(await posted(page), [{ action: 'ready' }]);
    assert.deepEqual(await page.evaluate(() => window.__callable), [true]);
    await page.reload();
    assert.deepEqual(await posted(page), [{ action: 'ready' }]);
    assert.deepEqual(await page.evaluate(() => Object.keys(window.brevinGarden).sort()),
      ['compose', 'desktopFrame', 'gift', 'openGift']);
    assert.deepEqual(page.errors, []);
  });

  test('starts on the compose face in the editor, and stays invisible when loaded into the pendant', async () => {
    const editor = await open(browser);
    assert.deepEqual(await visibleFace(editor), ['compose']);
    const pendant = await open(browser, { viewport: PENDANT });
    assert.deepEqual(await visibleFace(pendant), ['pendant']);
    assert.equal(await pendant.evaluate(() => document.getElementById('pendant').childElementCount), 0);
    assert.deepEqual(await posted(pendant), [{ action: 'ready' }]);
    // Moved to the editor with no letter to show, it offers the compose face.
    await pendant.setViewportSize(EDITOR_MIN);
    await pendant.waitForFunction(() => !document.getElementById('compose').hidden);
    assert.deepEqual(await visibleFace(pendant), ['compose']);
  });

  test('gift(), "keep" and "export" carry the letter being written', async () => {
    const page = await open(browser);
    const letter = { v: 1, month: 2, day: 29, who: '阿朵', note: '第一行\n第二行', entrance: 'bell' };
    await write(page, letter);
    assert.deepEqual(await giftOf(page), letter);
    await page.click('#b-keep');
    await page.click('#b-export');
    assert.deepEqual(await posted(page), [{ action: 'ready' }, { action: 'keep', gift: letter }, { action: 'export' }]);
  });

  test('day choices follow the month; a day the new month lacks becomes its last', async () => {
    const page = await open(browser);
    const days = () => page.$$eval('#f-day option', os => os.map(o => Number(o.value)));
    for (const [month, count] of [[1, 31], [2, 29], [4, 30], [6, 30], [12, 31]]) {
      await page.selectOption('#f-month', String(month));
      const list = await days();
      assert.equal(list.length, count, `month ${month}`);
      assert.deepEqual([list[0], list.at(-1)], [1, count]);
    }
    await page.selectOption('#f-month', '3');
    await page.selectOption('#f-day', '31');
    await page.selectOption('#f-month', '2');
    assert.equal((await giftOf(page)).day, 29);
    await page.selectOption('#f-month', '4');
    assert.equal((await giftOf(page)).day, 29);
  });

  test('openGift shows the letter in the editor ("read") and on the pendant, with its entrance', async () => {
    const page = await open(browser);
    for (const entrance of ['seed', 'bell']) {
      const letter = { ...LETTER, entrance };
      assert.equal(await openGift(page, letter, 'read'), true);
      assert.deepEqual(await visibleFace(page), ['read']);
      assert.equal(await page.textContent('#r-who'), '小雪');
      assert.equal(await page.textContent('#r-note'), '生日快乐');
      assert.equal(await page.getAttribute('#read-stage svg', 'class'), `scene enter-${entrance} idle`);
      assert.deepEqual(await giftOf(page), letter);
    }

    await page.setViewportSize(PENDANT);
    await openGift(page, LETTER, 'pendant');
    assert.deepEqual(await visibleFace(page), ['pendant']);
    assert.deepEqual(await giftOf(page), LETTER);
    const backgrounds = await page.evaluate(() =>
      [document.documentElement, document.body].map(e => getComputedStyle(e).backgroundColor + ' ' + getComputedStyle(e).backgroundImage));
    assert.deepEqual(backgrounds, ['rgba(0, 0, 0, 0) none', 'rgba(0, 0, 0, 0) none']);
    const fits = await page.evaluate(() => {
      const r = document.querySelector('#pendant svg').getBoundingClientRect();
      return r.width <= innerWidth && r.height <= innerHeight && document.documentElement.scrollHeight <= innerHeight;
    });
    assert.ok(fits, 'the tree fits the pendant without scrolling');
  });

  test('openGift throws on an unusable letter and leaves the shown letter alone', async () => {
    const page = await open(browser);
    await openGift(page, LETTER, 'read');
    const bad = [
      ['nothing', null],
      ['a text', JSON.stringify(LETTER)],
      ['an array', [1, 3, 8]],
      ['no entrance', { v: 1, month: 3, day: 8, who: '', note: '' }],
      ['version 2', { ...LETTER, v: 2 }],
      ['month 0', { ...LETTER, month: 0 }],
      ['month 13', { ...LETTER, month: 13 }],
      ['February 30', { ...LETTER, month: 2, day: 30 }],
      ['April 31', { ...LETTER, month: 4, day: 31 }],
      ['day 0', { ...LETTER, day: 0 }],
      ['month as a text', { ...LETTER, month: '3' }],
      ['fractional day', { ...LETTER, day: 8.5 }],
      ['who as a number', { ...LETTER, who: 7 }],
      ['who of 49 units', { ...LETTER, who: 'x'.repeat(49) }],
      ['note of 441 units', { ...LETTER, note: '🌸'.repeat(220) + 'x' }],
      ['entrance in capitals', { ...LETTER, entrance: 'Seed' }],
      ['entrance with a space', { ...LETTER, entrance: 'bell ' }],
      ['lone surrogate', { ...LETTER, who: 'a\ud800' }],
    ];
    for (const [name, letter] of bad) {
      for (const mode of ['read', 'pendant']) {
        await assert.rejects(openGift(page, letter, mode), /花信/, `${name} (${mode})`);
      }
      assert.deepEqual(await visibleFace(page), ['read'], name);
      assert.deepEqual(await giftOf(page), LETTER, name);
    }
    // The extreme valid values, and members the record does not have, are fine.
    const edge = { ...LETTER, month: 12, day: 31, who: '🌸'.repeat(24), note: 'x'.repeat(440), entrance: 'bell' };
    await openGift(page, { ...edge, colour: 'red' }, 'read');
    assert.deepEqual(await giftOf(page), edge);
  });

  test('a letter being read can be kept or exported, and the draft waits underneath', async () => {
    const page = await open(browser);
    const draft = { v: 1, month: 10, day: 2, who: '草稿', note: '还没写完', entrance: 'seed' };
    await write(page, draft);
    const read = { ...LETTER, entrance: 'bell' };
    await openGift(page, read, 'read');
    await page.click('#r-keep');
    await page.click('#r-export');
    assert.deepEqual((await posted(page)).slice(1), [{ action: 'keep', gift: read }, { action: 'export' }]);
    await page.click('#r-back');
    assert.deepEqual(await visibleFace(page), ['compose']);
    assert.deepEqual(await giftOf(page), draft);
  });

  test('compose() leaves any face for a new letter', async () => {
    const page = await open(browser);
    await write(page, { ...LETTER, who: '旧的', entrance: 'bell' });
    await page.setViewportSize(PENDANT);
    await openGift(page, LETTER, 'pendant');
    await page.setViewportSize(EDITOR_MIN);
    await page.evaluate(() => window.brevinGarden.compose());
    assert.deepEqual(await visibleFace(page), ['compose']);
    const today = await page.evaluate(() => [new Date().getMonth() + 1, new Date().getDate()]);
    assert.deepEqual(await giftOf(page), { v: 1, month: today[0], day: today[1], who: '', note: '', entrance: 'seed' });
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains('face-pendant')), false);
    assert.equal(await page.evaluate(() => document.getElementById('pendant').childElementCount), 0);
  });

  test('once grown, the still tree is one picture that looks as the live tree did', async () => {
    const page = await open(browser, { viewport: PENDANT });
    const frames = n => page.evaluate(n => { for (let i = 0; i < n; i++) window.brevinGarden.desktopFrame(); }, n);
    // The tree alone, without what keeps moving.
    const stillTree = async () => {
      await page.addStyleTag({ content: '#pendant .hang, #pendant .petals { visibility: hidden !important; }' });
      const png = await page.screenshot({ omitBackground: true });
      await page.evaluate(() => document.querySelector('style:last-of-type').remove());
      return 'data:image/png;base64,' + png.toString('base64');
    };
    for (const entrance of ['seed', 'bell']) {
      await openGift(page, { ...LETTER, entrance }, 'pendant');
      await frames(23);
      assert.equal(await page.$$eval('#pendant canvas', c => c.length), 0, 'still growing: drawn live');
      const live = await stillTree();
      await frames(1);
      await page.waitForSelector('#pendant canvas.still');
      assert.deepEqual(await page.$$eval('#pendant svg > :not(.hang):not(.petals):not(defs)',
        parts => [...new Set(parts.map(p => getComputedStyle(p).display))]), ['none'], 'the live tree is gone');
      const picture = await stillTree();
      const differing = await page.evaluate(async ([a, b]) => {
        const pixels = async src => {
          const img = new Image();
          img.src = src;
          await img.decode();
          const c = document.createElement('canvas');
          c.width = img.width; c.height = img.height;
          const g = c.getContext('2d');
          g.drawImage(img, 0, 0);
          return g.getImageData(0, 0, c.width, c.height).data;
        };
        const [x, y] = [await pixels(a), await pixels(b)];
        let count = 0;
        for (let i = 0; i < x.length; i += 4) {
          if ([0, 1, 2, 3].some(k => Math.abs(x[i + k] - y[i + k]) > 24)) count++;
        }
        return count / (x.length / 4);
      }, [live, picture]);
      assert.ok(differing < 0.0005, `${(differing * 100).toFixed(2)} % of the pixels differ`);
      await frames(30);
      assert.equal(await page.$$eval('#pendant canvas', c => c.length), 1, 'painted once');
    }
    assert.deepEqual(page.errors, []);
  });

  test('a letter that comes while the tree is being painted gets no picture of the old tree', async () => {
    const page = await open(browser, { viewport: PENDANT });
    await openGift(page, LETTER, 'pendant');
    await page.evaluate(() => { for (let i = 0; i < 24; i++) window.brevinGarden.desktopFrame(); });
    await openGift(page, { ...LETTER, month: 11, day: 2 }, 'pendant');
    await page.waitForTimeout(500);
    assert.equal(await page.$$eval('#pendant canvas', c => c.length), 0);
  });

  test('on the pendant, nothing moves between desktopFrame() calls', async () => {
    const page = await browser.context.newPage();
    await page.setViewportSize(PENDANT);
    // Count every way the page could schedule work of its own.
    await page.addInitScript(() => {
      window.webkit = { messageHandlers: { brevinGift: { postMessage() {} } } };
      window.__scheduled = 0;
      for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame', 'requestIdleCallback']) {
        const original = window[name];
        if (original) window[name] = function (...args) { window.__scheduled++; return original.apply(this, args); };
      }
    });
    await page.goto(pathToFileURL(PAGE).href);
    for (const entrance of ['seed', 'bell']) {
      await openGift(page, { ...LETTER, entrance }, 'pendant');
      await page.evaluate(() => { window.__scheduled = 0; });
      const picture = () => page.evaluate(() =>
        [...document.querySelectorAll('#pendant [style]')].map(e => e.getAttribute('style')).join('|'));
      const first = await picture();
      await page.waitForTimeout(400);
      assert.equal(await picture(), first, 'no frame without desktopFrame()');
      assert.equal(await page.evaluate(() => document.getAnimations().length), 0, 'no CSS animation or transition');
      const frames = [];
      for (let i = 0; i < 30; i++) {
        await page.evaluate(() => window.brevinGarden.desktopFrame());
        frames.push(await picture());
      }
      assert.equal(new Set(frames).size, frames.length, 'every frame draws something new');
      assert.equal(await page.evaluate(() => window.__scheduled), 0, 'no timer or animation frame requested');
      assert.equal(await page.evaluate(() => document.getAnimations().length), 0);
    }
    // A frame asked for while the editor shows is harmless.
    await openGift(page, LETTER, 'read');
    await page.evaluate(() => window.brevinGarden.desktopFrame());
    assert.deepEqual(await visibleFace(page), ['read']);
  });
});
