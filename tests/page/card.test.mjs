// The exported card, opened in a browser without the application.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { pathToFileURL } from 'node:url';
import { launch, open, cardFile, giftOf, visibleFace, PAGE, WORKED_EXAMPLE } from './garden.mjs';

const { code: CODE, gift: LETTER } = WORKED_EXAMPLE;
const standardAlphabet = CODE.replace(/-/g, '+').replace(/_/g, '/') + '=';

describe('card face', () => {
  let browser;
  before(async () => {
    browser = await launch();
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write']);
  });
  after(() => browser.close());

  // Export fills the first copy of the template tag and copies nothing else.
  test('the page is one file with the empty gift tag exactly once, loading nothing else', async () => {
    const html = fs.readFileSync(PAGE, 'utf8');
    assert.equal(html.split('<meta name="brevin-gift" content="">').length - 1, 1);
    const page = await browser.context.newPage();
    const requests = [];
    page.on('request', r => requests.push(r.url()));
    const url = pathToFileURL(PAGE).href;
    await page.goto(url);
    for (const g of [LETTER, { ...LETTER, entrance: 'bell' }]) {
      await page.evaluate(([letter]) => window.brevinGarden.openGift(letter, 'read'), [g]);
    }
    await page.waitForTimeout(300);
    assert.deepEqual(requests, [url]);
  });

  test('shows the letter, its code, a copy button and a gift link', async () => {
    const card = await open(browser, { app: false, file: cardFile(browser, CODE) });
    assert.deepEqual(await visibleFace(card), ['card']);
    assert.deepEqual(await giftOf(card), LETTER);
    assert.equal(await card.textContent('#k-who'), '小雪');
    assert.equal(await card.textContent('#k-note'), '生日快乐');
    assert.equal(await card.textContent('#k-date'), '三月八日 · 桃花');
    assert.equal(await card.textContent('#k-code'), CODE);
    assert.equal(await card.getAttribute('#k-keep', 'href'), 'quillmoor://keep?gift=' + CODE);
    assert.equal(await card.textContent('#k-keep'), '收藏到桌面');
    assert.equal(await card.title(), '花信 · 致 小雪');

    await card.click('#k-copy');
    await card.waitForFunction(() => document.getElementById('k-copied').textContent !== '');
    assert.equal(await card.evaluate(() => navigator.clipboard.readText()), CODE);
    assert.deepEqual(card.errors, []);
  });

  test('a code in the standard alphabet still makes a link that reads back', async () => {
    const card = await open(browser, { app: false, file: cardFile(browser, '\n  ' + standardAlphabet + '  \n') });
    const href = await card.getAttribute('#k-keep', 'href');
    assert.match(href, /^quillmoor:\/\/keep\?gift=[A-Za-z0-9._~%-]+$/);
    const carried = decodeURIComponent(href.slice('quillmoor://keep?gift='.length));
    assert.equal(carried, standardAlphabet);
    assert.deepEqual(await card.evaluate(c => window.giftCodec.fromCode(c), carried), LETTER);
  });

  test('an unreadable or missing code shows a friendly message, not a broken page', async () => {
    const cases = [
      ['unreadable', 'KQ1.not-a-letter', '这张花笺没能打开'],
      ['markup instead of a code', '<script>window.__ran = 1</script>', '这张花笺没能打开'],
      ['white space only', ' \n\t ', '这张花笺没能打开'],
      ['no tag at all', null, '这张花笺里没有花信'],
    ];
    for (const [name, content, title] of cases) {
      const card = await open(browser, { app: false, file: cardFile(browser, content) });
      assert.deepEqual(await visibleFace(card), ['card'], name);
      assert.equal(await card.isVisible('#card-lost'), true, name);
      assert.equal(await card.textContent('#lost-title'), title, name);
      assert.equal(await card.isVisible('#card-letter'), false, name);
      assert.equal(await card.isVisible('#card-stage'), false, name);
      assert.equal(await card.evaluate(() => window.__ran), undefined, name);
      assert.equal(await giftOf(card), null, name);
      assert.deepEqual(card.errors, [], name);
      await card.close();
    }
  });

  test('the page itself in a browser is a preview of the compose face, without app buttons', async () => {
    const page = await open(browser, { app: false });
    assert.deepEqual(await visibleFace(page), ['compose']);
    assert.equal(await page.isDisabled('#b-keep'), true);
    assert.equal(await page.isDisabled('#b-export'), true);
    await page.fill('#f-who', '预览');
    assert.equal(await page.textContent('#p-who'), '预览');
    assert.deepEqual(page.errors, []);
  });

  test('with the application present, a filled tag does not replace the editor', async () => {
    const page = await open(browser, { app: true, file: cardFile(browser, CODE) });
    assert.deepEqual(await visibleFace(page), ['compose']);
    assert.deepEqual(await page.evaluate(() => window.__posted), [{ action: 'ready' }]);
  });
});
