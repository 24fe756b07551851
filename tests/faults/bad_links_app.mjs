// A few bad gift links through the real application, handed over by second launches the way a
// desktop hands them over: nothing is kept, nothing is shown, no alert, and the application
// still keeps a good link afterwards. (The full table runs against the core in bad_codes_test.)
//
//   tests/e2e/run-in-session.sh node tests/faults/bad_links_app.mjs --build <build dir>
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  BeaconServer, dialogsOf, freshProfile, instrumentPage, makeAppLayout, sleep, startApp, stopProcess, waitFor,
} from './lib/desktop.mjs';
import { check, codeOf, keptLetterIn, options, report } from './lib/fault_test.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const { build } = options({ build: 'build' });
const kept = { v: 1, month: 3, day: 8, who: '小雪', note: '生日快乐', entrance: 'seed' };
const later = { v: 1, month: 12, day: 24, who: '阿木', note: '圣诞快乐', entrance: 'seed' };
const good = codeOf(later);

// printf formats, so that raw bytes a JavaScript string cannot hold reach the command line.
const badLinks = [
  ['percent-encoded NUL inside the code', `quillmoor://keep?gift=${good.slice(0, 20)}%00${good.slice(20)}`],
  ['raw invalid UTF-8 before the code', 'quillmoor://keep?gift=\\xff\\xfe' + good],
  ['raw control character inside', `quillmoor://keep?gift=${good.slice(0, 20)}\\x01${good.slice(20)}`],
  ['percent-encoded junk', 'quillmoor://keep?gift=%C0%AF%FF%%zz' + good],
  ['scheme in upper case', `QUILLMOOR://keep?gift=${good}`],
  ['month 13', `quillmoor://keep?gift=${codeOf({ ...later, month: 13 })}`],
  ['100 000 bytes of code', `quillmoor://keep?gift=KQ1.${'A'.repeat(100000)}`],
  ['the code line-broken', `quillmoor://keep?gift=${good.slice(0, 30)}%0A${good.slice(30)}`],
];

function launchWithRawArgument(exe, env, format) {
  return new Promise(resolve => {
    const child = spawn('bash', ['-c', 'exec "$0" "$(printf "$1")"', exe, format], { env, stdio: 'ignore' });
    const timer = setTimeout(() => child.kill('SIGKILL'), 30000);
    child.on('exit', (code, signal) => { clearTimeout(timer); resolve({ code, signal }); });
  });
}

const beacon = new BeaconServer();
const port = await beacon.start();
const layout = makeAppLayout(build, instrumentPage(fs.readFileSync(path.join(root, 'web', 'garden.html'), 'utf8'), { port, tickMs: 600000 }));
const profile = freshProfile();
const env = { ...process.env, ...profile.env };
const app = startApp(layout, profile, [`quillmoor://keep?gift=${codeOf(kept)}`]);
try {
  await beacon.next('open', 120000);
  const before = fs.readFileSync(profile.defaultsFile);
  for (const [name, format] of badLinks) {
    const result = await launchWithRawArgument(layout.exe, env, format.replaceAll('%', '%%'));
    check(result.code === 0, `${name}: the second launch hands the link over (${JSON.stringify(result)})`);
  }
  await sleep(1500);
  check(app.exitCode === null && app.signalCode === null, 'the application still runs');
  check(fs.readFileSync(profile.defaultsFile).equals(before), 'the settings file is unchanged');
  check(beacon.of('open').length === 1, `no other letter was shown (${beacon.of('open').map(e => e.who)})`);
  check(dialogsOf(app.pid).length === 0, 'no alert');

  const result = await launchWithRawArgument(layout.exe, env, `quillmoor://keep?gift=${good}`);
  check(result.code === 0, 'the good link is handed over');
  await waitFor('the good link to be kept', () => keptLetterIn(fs.readFileSync(profile.defaultsFile, 'utf8'))?.who === later.who, 10000);
  report(`PASS: ${badLinks.length} bad links ignored by the running application, then a good one kept`);
} finally {
  await stopProcess(app);
  beacon.stop();
}
