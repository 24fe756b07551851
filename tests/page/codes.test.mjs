// The page's collection code reader against the shared vectors that the
// application's C++ reader is tested with, and through a card's meta tag.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { launch, open, cardFile, giftOf, visibleFace, VECTORS } from './garden.mjs';

const vectors = JSON.parse(fs.readFileSync(VECTORS, 'utf8'));
const codeOfJson = text => 'KQ1.' + Buffer.from(text, 'utf8').toString('base64url');
const LETTER = { v: 1, month: 3, day: 8, who: '小雪', note: '生日快乐', entrance: 'seed' };
const members = '"v":1,"month":3,"day":8,"who":"小雪","note":"生日快乐","entrance":"seed"';

// Where JSON.parse is laxer than the application's JSON reader (nlohmann),
// which refuses the whole document. Checked against nlohmann 3.11 directly.
const corners = [
  ['overflowing number in an ignored member', codeOfJson(`{${members},"x":1e999}`), null],
  ['overflowing negative number in an ignored member', codeOfJson(`{"x":-1e400,${members}}`), null],
  ['overflowing month', codeOfJson(`{${members},"month":1e999}`), null],
  ['lone surrogate in an overwritten duplicate', codeOfJson(`{"who":"\\ud800",${members}}`), null],
  ['lone surrogate in a member name', codeOfJson(`{${members},"\\udc00":1}`), null],
  ['high surrogate followed by a non-surrogate escape', codeOfJson(`{${members},"x":"\\ud800\\u0041"}`), null],
  ['escaped backslash before "ud800" is plain text', codeOfJson(`{${members.replace('小雪', '\\\\ud800')}}`), { ...LETTER, who: '\\ud800' }],
  ['huge whole number in an ignored member', codeOfJson(`{${members},"x":123456789012345678901234567890}`), LETTER],
  ['underflowing number in an ignored member', codeOfJson(`{${members},"x":1e-400}`), LETTER],
  ['deep nesting in an ignored member', codeOfJson(`{${members},"x":${'['.repeat(500)}${']'.repeat(500)}}`), LETTER],
  ['byte-order mark before the code', '\ufeff' + codeOfJson(JSON.stringify(LETTER)), null],
];

describe('collection code reader', () => {
  let browser, page, read, cornerResults;
  before(async () => {
    browser = await launch();
    page = await open(browser);
    read = await page.evaluate(codes => codes.map(c => window.giftCodec.fromCode(c)), vectors.map(v => v.code));
    cornerResults = await page.evaluate(codes => codes.map(c => window.giftCodec.fromCode(c)), corners.map(c => c[1]));
  });
  after(() => browser.close());

  test('the shared vectors file is there and holds cases', () => {
    assert.ok(vectors.length > 0);
  });

  describe('shared vectors', () => {
    vectors.forEach((v, i) => test(v.name, () => assert.deepEqual(read[i], v.gift)));
  });

  describe('strictness of the JSON reader', () => {
    corners.forEach(([name, , expected], i) => test(name, () => assert.deepEqual(cornerResults[i], expected)));
  });

  test('anything but text reads as nothing', async () => {
    const results = await page.evaluate(() => [undefined, null, 7, ['KQ1.'], { toString: () => 'KQ1.' }].map(x => window.giftCodec.fromCode(x)));
    assert.deepEqual(results, [null, null, null, null, null]);
  });

  test('decode reads 8191 bytes of JSON and refuses 8192', async () => {
    const text = JSON.stringify({ ...LETTER, entrance: 'bell' });
    const padded = n => [...Buffer.from(text + ' '.repeat(n - Buffer.byteLength(text)))];
    const [at, over] = await page.evaluate(([a, b]) => [window.giftCodec.decode(a), window.giftCodec.decode(b)], [padded(8191), padded(8192)]);
    assert.deepEqual(at, LETTER);
    assert.equal(over, null);
  });

  // The exported card carries the code in its meta tag; an HTML parser turns
  // CR and CRLF in an attribute into LF, which the trimming absorbs.
  const throughCards = [
    'worked example', 'surrounding spaces, tabs and line breaks', 'surrounding ideographic and no-break spaces',
    'standard alphabet and padding', 'entrance bell reads as seed', 'markup and controls in texts',
    'month 13', 'line break inside', 'lone surrogate escape', 'code of 9999 bytes', 'code of 10000 bytes',
  ];
  test('a card reads its meta tag as the application would', async () => {
    for (const name of throughCards) {
      const v = vectors.find(x => x.name === name);
      assert.ok(v, `vector "${name}" is in the shared file`);
      const card = await open(browser, { app: false, file: cardFile(browser, v.code) });
      assert.deepEqual(await visibleFace(card), ['card'], name);
      if (v.gift) {
        assert.deepEqual(await giftOf(card), v.gift, name);
        assert.equal(await card.isVisible('#card-letter'), true, name);
        assert.equal(await card.isVisible('#card-lost'), false, name);
        const shown = await card.textContent('#k-code');
        assert.doesNotMatch(shown, /[\s\u0085]/u, name);
        assert.deepEqual(await card.evaluate(c => window.giftCodec.fromCode(c), shown), v.gift, name);
      } else {
        assert.equal(await giftOf(card), null, name);
        assert.equal(await card.isVisible('#card-letter'), false, name);
        assert.equal(await card.isVisible('#card-lost'), true, name);
      }
      assert.deepEqual(card.errors, [], name);
      await card.close();
    }
  });
});
