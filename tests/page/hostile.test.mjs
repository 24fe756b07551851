// Letters written to hurt: they must read as plain text and leave the layout whole.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, open, openGift, cardFile, codeOf, EDITOR, EDITOR_MIN, PENDANT } from './garden.mjs';

const letter = fields => ({ v: 1, month: 7, day: 7, entrance: 'seed', ...fields });
const HOSTILE = [
  ['markup', letter({
    who: '<img src=x onerror="window.__ran=1">',
    note: '<script>window.__ran=2</script><b onmouseover="window.__ran=3">粗</b>&amp;&lt;</p></div><style>*{display:none}</style>',
  })],
  ['bidi controls', letter({ who: '\u202e雪小\u202d\u2067abc', note: '\u202eRTL override, never closed\u2066 isolate \u200f\u061c\n第二行' })],
  ['440 emoji and an unbroken name', letter({ who: 'W'.repeat(48), note: '☀'.repeat(440), entrance: 'bell' })],
  ['220 two-unit emoji', letter({ who: '🌸'.repeat(24), note: '🌸'.repeat(220) })],
  ['stacked combining marks', letter({ who: 'Z' + '\u0336\u0489'.repeat(23) + 'a', note: 'a' + '\u0301\u0489\u0338'.repeat(146) })],
];

// What must hold wherever a letter shows: its texts are text nodes only, no
// script ran, nothing spills sideways, and the page's buttons still work.
async function assertIntact(page, g, { who, note, buttons }, label) {
  assert.equal(await page.evaluate(() => window.__ran), undefined, label);
  assert.deepEqual(page.errors, [], label);
  for (const [selector, text] of [[who, g.who], [note, g.note]]) {
    const [content, elements] = await page.$eval(selector, e => [e.textContent, e.children.length]);
    assert.equal(content, text || content, `${label} ${selector}`);
    assert.equal(elements, 0, `${label} ${selector} holds no elements`);
  }
  const spill = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
  assert.ok(spill <= 0, `${label}: ${spill}px wider than the window`);
  for (const b of buttons) await page.click(b, { trial: true, timeout: 3000 });
}

describe('hostile letters', () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(() => browser.close());

  test('read in the editor, at its usual and its smallest size', async () => {
    const page = await open(browser);
    for (const viewport of [EDITOR, EDITOR_MIN]) {
      await page.setViewportSize(viewport);
      for (const [name, g] of HOSTILE) {
        await openGift(page, g, 'read');
        const label = `${name} at ${viewport.width}x${viewport.height}`;
        await assertIntact(page, g, { who: '#r-who', note: '#r-note', buttons: ['#r-keep', '#r-export', '#r-back'] }, label);
        // The name stays after "致" whatever direction marks it carries.
        const [to, who] = await Promise.all(['#r-to', '#r-who'].map(s => page.$eval(s, e => e.getBoundingClientRect().left)));
        assert.ok(to < who, `${label}: "致" before the name`);
      }
    }
  });

  test('on a card in a browser', async () => {
    for (const viewport of [EDITOR, EDITOR_MIN]) {
      for (const [name, g] of HOSTILE) {
        const card = await open(browser, { app: false, viewport, file: cardFile(browser, codeOf(g)) });
        const label = `${name} card at ${viewport.width}x${viewport.height}`;
        await assertIntact(card, g, { who: '#k-who', note: '#k-note', buttons: ['#k-copy', '#k-keep'] }, label);
        assert.equal(await card.title(), '花信 · 致 ' + g.who, label);
        await card.close();
      }
    }
  });

  test('written into the compose face', async () => {
    const page = await open(browser);
    for (const viewport of [EDITOR, EDITOR_MIN]) {
      await page.setViewportSize(viewport);
      for (const [name, g] of HOSTILE) {
        await page.fill('#f-who', g.who);
        await page.fill('#f-note', g.note);
        await assertIntact(page, g, { who: '#p-who', note: '#p-note', buttons: ['#b-keep', '#b-export'] }, `${name} composed`);
      }
    }
  });

  test('on the pendant, where no letter text is drawn at all', async () => {
    const page = await open(browser, { viewport: PENDANT });
    for (const [name, g] of HOSTILE) {
      await openGift(page, g, 'pendant');
      await page.evaluate(() => window.brevinGarden.desktopFrame());
      const text = await page.$eval('#pendant', e => e.textContent);
      assert.ok(!text.includes(g.who.slice(0, 4)) && !text.includes(g.note.slice(0, 4)), name);
      assert.equal(await page.evaluate(() => window.__ran), undefined, name);
    }
    assert.deepEqual(page.errors, []);
  });
});
