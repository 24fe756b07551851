// Writes codes.json: collection code texts and the letter each reads as (null: reads as nothing).
// The C++ reader and the page's reader are both tested against this one table.
// Run: node tests/vectors/generate-codes.mjs > tests/vectors/codes.json
const letter = (fields = {}) => ({ v: 1, month: 3, day: 8, who: '小雪', note: '生日快乐', entrance: 'seed', ...fields });
const jsonText = (fields) => JSON.stringify(letter(fields));
const body = (bytes) => Buffer.from(bytes).toString('base64url');
const code = (bytes) => 'KQ1.' + body(bytes);
const codeOf = (fields) => code(Buffer.from(jsonText(fields), 'utf8'));
const seed = (fields) => letter({ ...fields, entrance: 'seed' });

const worked = codeOf({});
const workedLetter = letter();
// A letter whose JSON length leaves remainder 1 modulo 3, so its body ends in a two-letter group
// and would carry "==".
const twoPad = jsonText({ who: '小雪ab' });
if (Buffer.byteLength(twoPad) % 3 !== 1) throw new Error('twoPad letter has the wrong length');
const twoPadCode = code(Buffer.from(twoPad));
const standard = (c) => c.replace(/-/g, '+').replace(/_/g, '/');

// A valid letter whose JSON is padded with spaces so that its code is exactly `total` bytes.
function codeOfLength(total) {
    const bodyLength = total - 4;
    const bytes = Math.floor(bodyLength * 3 / 4);
    const text = jsonText({});
    return code(Buffer.from(text + ' '.repeat(bytes - Buffer.byteLength(text))));
}

const emoji = '🌸';
const cases = [
    ['worked example', worked, workedLetter],
    ['surrounding spaces, tabs and line breaks', ' \t\r\n' + worked + '\n\r\t ', workedLetter],
    ['surrounding ideographic and no-break spaces', '\u3000\u00a0' + worked + '\u3000\u2028\u2029\u0085', workedLetter],
    ['every other category Z space around', '\u1680\u2000\u2005\u200a\u202f\u205f' + worked + '\u000b\u000c', workedLetter],
    ['zero-width space is not trimmed', '\u200b' + worked, null],
    ['line break inside', worked.slice(0, 40) + '\n' + worked.slice(40), null],
    ['space inside', worked.slice(0, 40) + ' ' + worked.slice(40), null],
    ['standard alphabet', standard(worked), workedLetter],
    ['padding restored', worked + '=', workedLetter],
    ['standard alphabet and padding', standard(worked) + '=', workedLetter],
    ['too much padding', worked + '==', null],
    ['two-letter last group, unpadded', twoPadCode, seed({ who: '小雪ab' })],
    ['two-letter last group, full padding', twoPadCode + '==', seed({ who: '小雪ab' })],
    ['two-letter last group, partial padding', twoPadCode + '=', seed({ who: '小雪ab' })],
    ['padding inside the body', worked.slice(0, 20) + '=' + worked.slice(20), null],
    ['body length remainder 1', worked + 'AA', null],
    ['extra group decoding to a NUL byte after the JSON', worked + 'A', null],
    ['last character missing', worked.slice(0, -1), null],
    ['several characters missing', worked.slice(0, -5), null],
    ['non-zero leftover bits', worked.slice(0, -1) + '1', null],
    ['lower-case prefix', 'kq1.' + worked.slice(4), null],
    ['prefix missing', worked.slice(4), null],
    ['other version prefix', 'KQ2.' + worked.slice(4), null],
    ['prefix alone', 'KQ1.', null],
    ['empty text', '', null],
    ['white space only', ' \t\n\u3000', null],
    ['character outside both alphabets', worked.slice(0, 30) + '!' + worked.slice(31), null],
    ['full-width letter', worked.slice(0, 30) + 'Ａ' + worked.slice(31), null],
    ['percent-encoded body', 'KQ1.%65' + worked.slice(5), null],
    ['entrance bell reads as seed', codeOf({ entrance: 'bell' }), workedLetter],
    ['entrance in upper case', codeOf({ entrance: 'Seed' }), null],
    ['entrance empty', codeOf({ entrance: '' }), null],
    ['month 13', codeOf({ month: 13 }), null],
    ['month 0', codeOf({ month: 0 }), null],
    ['day 0', codeOf({ day: 0 }), null],
    ['February 29', codeOf({ month: 2, day: 29 }), seed({ month: 2, day: 29 })],
    ['February 30', codeOf({ month: 2, day: 30 }), null],
    ['April 31', codeOf({ month: 4, day: 31 }), null],
    ['December 31', codeOf({ month: 12, day: 31 }), seed({ month: 12, day: 31 })],
    ['version 2', codeOf({ v: 2 }), null],
    ['extra member', code(Buffer.from(JSON.stringify({ ...letter(), from: 'x', nested: { a: [1] } }))), workedLetter],
    ['missing entrance', code(Buffer.from(JSON.stringify({ v: 1, month: 3, day: 8, who: 'a', note: 'b' }))), null],
    ['v as a string', code(Buffer.from(jsonText({}).replace('"v":1', '"v":"1"'))), null],
    ['month as a boolean', code(Buffer.from(jsonText({}).replace('"month":3', '"month":true'))), null],
    ['who as a number', codeOf({ who: 7 }), null],
    ['note null', codeOf({ note: null }), null],
    ['whole number written 1.0', code(Buffer.from(jsonText({}).replace('"v":1', '"v":1.0'))), workedLetter],
    ['whole number written 3e0', code(Buffer.from(jsonText({}).replace('"month":3', '"month":3e0'))), workedLetter],
    ['fractional month', code(Buffer.from(jsonText({}).replace('"month":3', '"month":3.5'))), null],
    ['duplicate member, last valid', code(Buffer.from(jsonText({}).replace('"month":3', '"month":13,"month":3'))), workedLetter],
    ['duplicate member, last invalid', code(Buffer.from(jsonText({}).replace('"month":3', '"month":3,"month":13'))), null],
    ['top level array', code(Buffer.from('[' + jsonText({}) + ']')), null],
    ['top level null', code(Buffer.from('null')), null],
    ['not JSON', code(Buffer.from('hello')), null],
    ['byte-order mark', code(Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(jsonText({}))])), null],
    ['invalid UTF-8 in a text', code(Buffer.concat(jsonText({ who: 'A|B' }).split('|').flatMap((part, i) => i ? [Buffer.from([0xff]), Buffer.from(part)] : [Buffer.from(part)]))), null],
    ['lone surrogate escape', code(Buffer.from(jsonText({ who: 'X' }).replace('"X"', '"\\ud800"'))), null],
    ['lone surrogate in an extra member', code(Buffer.from(jsonText({}).replace('"v":1', '"x":"\\udc00","v":1'))), null],
    ['overflowing number in an extra member', code(Buffer.from(jsonText({}).replace('"v":1', '"x":1e999,"v":1'))), null],
    ['escaped surrogate pair', code(Buffer.from(jsonText({ who: 'X' }).replace('"X"', '"\\ud83c\\udf38"'))), seed({ who: emoji })],
    ['markup and controls in texts', codeOf({ who: '<b>&amp;</b>', note: '<script>alert(1)</script>\u202e\u0000\n"' }),
        seed({ who: '<b>&amp;</b>', note: '<script>alert(1)</script>\u202e\u0000\n"' })],
    ['who of 48 units (24 emoji)', codeOf({ who: emoji.repeat(24) }), seed({ who: emoji.repeat(24) })],
    ['who of 50 units (25 emoji)', codeOf({ who: emoji.repeat(25) }), null],
    ['who of 49 units', codeOf({ who: 'a' + emoji.repeat(24) }), null],
    ['note of 440 units', codeOf({ note: emoji.repeat(219) + 'ab' }), seed({ note: emoji.repeat(219) + 'ab' })],
    ['note of 441 units', codeOf({ note: emoji.repeat(220) + 'a' }), null],
    ['empty who and note', codeOf({ who: '', note: '' }), seed({ who: '', note: '' })],
    ['code of 9999 bytes', codeOfLength(9999), workedLetter],
    ['code of 10000 bytes', codeOfLength(10000), null],
    ['code of 9999 bytes with white space around', ' \n' + codeOfLength(9999) + '\u3000', workedLetter],
];

const names = new Set();
for (const [name] of cases) {
    if (names.has(name)) throw new Error('duplicate case ' + name);
    names.add(name);
}
if (codeOfLength(9999).length !== 9999 || codeOfLength(10000).length !== 10000) throw new Error('length cases are off');
if (worked !== 'KQ1.eyJ2IjoxLCJtb250aCI6MywiZGF5Ijo4LCJ3aG8iOiLlsI_pm6oiLCJub3RlIjoi55Sf5pel5b-r5LmQIiwiZW50cmFuY2UiOiJzZWVkIn0')
    throw new Error('worked example differs');
process.stdout.write(JSON.stringify(cases.map(([name, text, gift]) => ({ name, code: text, gift })), null, 1) + '\n');
