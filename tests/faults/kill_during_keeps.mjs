// The application killed with SIGKILL at random moments while gift links keep one letter after
// another (each through a second launch, the way a desktop hands links over). After every kill
// the settings file is whole and holds either the letter kept before or the one being kept, and
// the next start shows exactly that letter on the pendant.
//
//   tests/e2e/run-in-session.sh node tests/faults/kill_during_keeps.mjs --build <build dir> \
//       [--keeps 500] [--killEvery 8] [--seed N]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  BeaconServer, freshProfile, instrumentPage, makeAppLayout, processTree, sleep, startApp, stopProcess,
} from './lib/desktop.mjs';
import { check, codeOf, keptLetterIn, options, report } from './lib/fault_test.mjs';
import { spawn } from 'node:child_process';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const { build, keeps, killEvery, seed } = options({ build: 'build', keeps: 500, killEvery: 8, seed: Date.now() % 1000000 });

// A small deterministic generator, so that a failing run can be repeated with its seed.
let state = seed;
const random = () => ((state = (state * 1103515245 + 12345) % 2147483648) / 2147483648);

const letter = i => ({ v: 1, month: 1 + (i % 12), day: 1 + (i % 28), who: `第${i}封`, note: `keep ${i}`, entrance: 'seed' });
const link = i => `quillmoor://keep?gift=${codeOf(letter(i))}`;
const indexOf = kept => (kept ? Number(/^第(\d+)封$/.exec(kept.who)?.[1]) : null);

const beacon = new BeaconServer();
const port = await beacon.start();
const layout = makeAppLayout(build, instrumentPage(fs.readFileSync(path.join(root, 'web', 'garden.html'), 'utf8'), { port, tickMs: 600000 }));
const profile = freshProfile();
const configDir = path.dirname(profile.defaultsFile);

function keptIndex(when) {
  let text;
  try {
    text = fs.readFileSync(profile.defaultsFile, 'utf8');
  } catch (error) {
    throw new Error(`${when}: the settings file cannot be read: ${error.message}`);
  }
  try {
    return indexOf(keptLetterIn(text));
  } catch (error) {
    throw new Error(`${when}: the settings file is not whole (${error.message}):\n${text}`);
  }
}

function launch(args) {
  const child = spawn(layout.exe, args, { env: { ...process.env, ...profile.env }, stdio: 'ignore' });
  child.exited = new Promise(resolve => child.on('exit', (code, signal) => resolve({ code, signal })));
  return child;
}

async function killAll(...children) {
  const pids = new Set(children.flatMap(child => (child ? processTree(child.pid) : [])));
  for (const pid of pids) { try { process.kill(pid, 'SIGKILL'); } catch { /* gone */ } }
  await Promise.all(children.filter(Boolean).map(child => Promise.race([child.exited, sleep(10000)])));
}

// Starts the application without a link and checks that it shows the kept letter on the pendant.
async function restart(expected) {
  const startedAt = Date.now();
  const primary = startApp(layout, profile, []);
  const opened = await beacon.next('open', 120000, startedAt);
  check(opened.mode === 'pendant' && opened.who === letter(expected).who,
    `after restart the pendant shows ${letter(expected).who} (shown: ${opened.mode} ${opened.who})`);
  return primary;
}

let primary = startApp(layout, profile, [link(0)]);
let lastKept = 0, kills = 0, killsInsideKeep = 0;
const durations = [];
try {
  await beacon.next('open', 120000);
  check(keptIndex('after the first launch') === 0, 'the first launch keeps its letter');

  for (let i = 1; i < keeps; i++) {
    const startedAt = Date.now();
    const second = launch([link(i)]);
    const typical = durations.length ? durations.slice().sort((a, b) => a - b)[durations.length >> 1] : 300;
    if (random() * killEvery < 1) {
      await sleep(random() * typical * 1.2);
      await killAll(primary, second);
      kills++;
      const found = keptIndex(`kill ${kills}, during keep ${i}`);
      check(found === lastKept || found === i, `kill ${kills}: the file holds letter ${lastKept} or ${i}, not ${found}`);
      if (found === i && lastKept !== i) killsInsideKeep++;
      lastKept = found;
      const unreadable = fs.readdirSync(configDir).filter(name => name.includes('unreadable'));
      check(unreadable.length === 0, `kill ${kills}: no settings file was set aside (${unreadable})`);
      primary = await restart(lastKept);
    } else {
      const result = await Promise.race([second.exited, sleep(30000).then(() => null)]);
      check(result && result.code === 0, `keep ${i}: the second launch hands over its link (${JSON.stringify(result)})`);
      durations.push(Date.now() - startedAt);
      if (durations.length > 50) durations.shift();
      const found = keptIndex(`after keep ${i}`);
      check(found === i, `keep ${i}: the file holds letter ${i} once the second launch ended (holds ${found})`);
      lastKept = i;
    }
    if (i % 50 === 0) report(`${i} keeps, ${kills} kills (${killsInsideKeep} left the new letter), second launch ~${typical} ms`);
  }
  report(`PASS: ${keeps} keeps, ${kills} kills at random moments (seed ${seed}): every file whole, ` +
    `${killsInsideKeep} kills left the new letter and ${kills - killsInsideKeep} the previous one`);
} finally {
  await stopProcess(primary);
  beacon.stop();
}
