// Small helpers shared by the fault tests: options, checks that end the test, the code of a letter.

// `--name value` pairs over the defaults; numbers stay numbers.
export function options(defaults) {
  const result = { ...defaults };
  for (let i = 2; i < process.argv.length; i += 2) {
    const name = process.argv[i].replace(/^--/, '');
    const value = process.argv[i + 1];
    result[name] = typeof defaults[name] === 'number' ? Number(value) : value;
  }
  return result;
}

export function report(text) {
  console.log(`${new Date().toISOString().slice(11, 19)} ${text}`);
}

export class CheckFailed extends Error {}

export function check(condition, what) {
  if (!condition) throw new CheckFailed(`FAIL: ${what}`);
}

process.on('unhandledRejection', error => {
  console.log(error instanceof CheckFailed ? error.message : error);
  process.exit(1);
});

// The collection code of a letter, as the application writes it.
export function codeOf(letter) {
  return 'KQ1.' + Buffer.from(JSON.stringify(letter), 'utf8').toString('base64url');
}

// The kept letter in a settings file, read as strictly as the application reads it: a JSON
// object whose keptFlower holds {"data": base64}, the data being the letter's JSON form.
// Throws when the file is not whole.
export function keptLetterIn(fileText) {
  const settings = JSON.parse(fileText);
  if (typeof settings !== 'object' || settings === null || Array.isArray(settings)) throw new Error('not an object');
  const kept = settings.keptFlower;
  if (kept === undefined) return null;
  if (typeof kept.data !== 'string' || !/^[A-Za-z0-9+/]*={0,2}$/.test(kept.data) || kept.data.length % 4) {
    throw new Error('keptFlower is not base64 data');
  }
  return JSON.parse(Buffer.from(kept.data, 'base64').toString('utf8'));
}
