// Name and note limits, counted in UTF-16 units as the application counts them.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, open, posted, giftOf } from './garden.mjs';

const FLOWER = '🌸'; // two UTF-16 units

const isWellFormed = text => !/[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/.test(text);

describe('text limits', () => {
  let browser, page;
  before(async () => {
    browser = await launch();
    page = await open(browser);
  });
  after(() => browser.close());

  // Each row: field, limit, what goes in, what must stay.
  const rows = [
    ['who', 48, 'a'.repeat(48), 'a'.repeat(48)],
    ['who', 48, 'a'.repeat(49), 'a'.repeat(48)],
    ['who', 48, FLOWER.repeat(24), FLOWER.repeat(24)],
    ['who', 48, FLOWER.repeat(25), FLOWER.repeat(24)],
    ['who', 48, 'a' + FLOWER.repeat(24), 'a' + FLOWER.repeat(23)],
    ['note', 440, 'x'.repeat(440), 'x'.repeat(440)],
    ['note', 440, 'x'.repeat(441), 'x'.repeat(440)],
    ['note', 440, FLOWER.repeat(220), FLOWER.repeat(220)],
    ['note', 440, 'x' + FLOWER.repeat(220), 'x' + FLOWER.repeat(219)],
    ['note', 440, '行\n'.repeat(221), '行\n'.repeat(220)],
  ];

  // Typed or pasted text meets maxlength; a value set by script (as some input
  // methods and drops do) meets only the page's own check.
  for (const how of ['typed', 'set by script']) {
    test(`${how}: each field keeps at most its limit, never half a character`, async () => {
      for (const [field, limit, input, kept] of rows) {
        const selector = field === 'who' ? '#f-who' : '#f-note';
        await page.fill(selector, '');
        if (how === 'typed') {
          await page.focus(selector);
          await page.keyboard.insertText(input);
        } else {
          await page.fill(selector, input);
        }
        const label = `${field} ${how}: ${input.length} units`;
        const value = await page.inputValue(selector);
        assert.equal(value, kept, label);
        assert.ok(isWellFormed(value), label);
        assert.equal((await giftOf(page))[field], kept, label);
        assert.equal(await page.textContent(`#c-${field}`), `${kept.length} / ${limit}`, label);
      }
    });
  }

  test('text dropped into the middle is shortened, not what was already written', async () => {
    const before = 'a'.repeat(40) + 'zzzz';
    await page.fill('#f-who', before);
    await page.evaluate(value => {
      const who = document.getElementById('f-who');
      who.value = value;
      who.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromDrop' }));
    }, 'a'.repeat(40) + FLOWER.repeat(10) + 'zzzz');
    assert.equal(await page.inputValue('#f-who'), 'a'.repeat(40) + FLOWER.repeat(2) + 'zzzz');
  });

  test('an input method may run over the limit while composing; the finished text is cut and never kept whole', async () => {
    await page.fill('#f-who', 'a'.repeat(46));
    const composing = 'a'.repeat(46) + '小雪小雪';
    await page.evaluate(value => {
      const who = document.getElementById('f-who');
      who.dispatchEvent(new CompositionEvent('compositionstart', { bubbles: true }));
      who.value = value;
      who.dispatchEvent(new InputEvent('input', { bubbles: true, isComposing: true, inputType: 'insertCompositionText' }));
    }, composing);
    assert.equal(await page.inputValue('#f-who'), composing, 'untouched while composing');
    assert.equal(await page.textContent('#c-who'), '50 / 48');

    const sent = (await posted(page)).length;
    await page.click('#b-keep');
    await page.click('#b-export');
    assert.equal((await posted(page)).length, sent, 'no keep or export of a letter over the limit');
    assert.match(await page.textContent('#compose-msg'), /48/);

    await page.evaluate(() => {
      document.getElementById('f-who').dispatchEvent(new CompositionEvent('compositionend', { bubbles: true, data: '小雪小雪' }));
    });
    assert.equal(await page.inputValue('#f-who'), 'a'.repeat(46) + '小雪');
    await page.click('#b-keep');
    assert.equal((await posted(page)).at(-1).gift.who, 'a'.repeat(46) + '小雪');
  });
});
