// The page's process killed again and again while the pendant shows: after every kill the page
// comes back with the kept letter on the pendant, the frames come at one timer's pace, no alert
// appears, and the application's own memory does not grow.
//
//   tests/e2e/run-in-session.sh node tests/faults/content_crash.mjs --build <build dir> [--kills 20]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  BeaconServer, dialogsOf, framesIn, freshProfile, instrumentPage, makeAppLayout, memoryKb, processName,
  processTree, sleep, startApp, stopProcess,
} from './lib/desktop.mjs';
import { check, codeOf, options, report } from './lib/fault_test.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const { build, kills } = options({ build: 'build', kills: 20 });
const letter = { v: 1, month: 3, day: 8, who: '小雪', note: '生日快乐', entrance: 'seed' };
// One timer at 12 a second; a second live timer would let calls come up to twice as often
// (measured over two seconds of reports, so a late tick can lift one reading above 12).
const MAX_FRAMES_PER_SECOND = 16;

const webProcesses = app => processTree(app.pid).filter(pid => processName(pid) === 'WebKitWebProces');

const beacon = new BeaconServer();
const port = await beacon.start();
const layout = makeAppLayout(build, instrumentPage(fs.readFileSync(path.join(root, 'web', 'garden.html'), 'utf8'), { port, tickMs: 500 }));
const profile = freshProfile();
const app = startApp(layout, profile, [`quillmoor://keep?gift=${codeOf(letter)}`]);
const memory = [];
try {
  await beacon.next('ready', 120000);
  const first = await beacon.next('open', 30000);
  check(first.mode === 'pendant' && first.who === letter.who, `the first launch shows the letter on the pendant (${first.mode} ${first.who})`);
  // Kills land while the pendant just shows its letter, not while openGift is still on its way
  // back: a call that the kill cuts short is a failure the application reports in an alert.
  await sleep(2000);

  for (let kill = 1; kill <= kills; kill++) {
    const [web] = webProcesses(app);
    check(web, `kill ${kill}: the page has a process to kill`);
    const killedAt = Date.now();
    process.kill(web, 'SIGKILL');

    await beacon.next('ready', 60000, killedAt).catch(error => {
      const tree = processTree(app.pid).map(pid => `${pid} ${processName(pid)}`).join(', ');
      const since = beacon.events.filter(e => e.received >= killedAt).map(e => e.kind).join(' ');
      throw new Error(`kill ${kill}: ${error.message}; processes now: ${tree}; reports since the kill: ${since || 'none'}`);
    });
    const opened = await beacon.next('open', 30000, killedAt);
    check(opened.mode === 'pendant' && opened.who === letter.who && opened.note === letter.note,
      `kill ${kill}: the page comes back with the kept letter on the pendant (${opened.mode} ${opened.who})`);

    // The pace over two seconds of frames after the letter came back.
    const from = Date.now();
    await sleep(2600);
    const pace = framesIn(beacon.events, from, Date.now(), 1);
    check(pace && pace.frames > 0, `kill ${kill}: frames come again`);
    check(pace.frames <= MAX_FRAMES_PER_SECOND, `kill ${kill}: ${pace.frames.toFixed(1)} frames a second, one timer's pace`);
    check(webProcesses(app).length === 1, `kill ${kill}: one page process, not ${webProcesses(app).length}`);
    check(dialogsOf(app.pid).length === 0, `kill ${kill}: no alert`);
    check(app.exitCode === null && app.signalCode === null, `kill ${kill}: the application runs`);
    // Anonymous memory: the process's own heap, which other processes' libraries do not move.
    const { anon, pss } = memoryKb(app.pid);
    memory.push(anon);
    report(`kill ${kill}: back with ${opened.who} on the ${opened.mode}, ${pace.frames.toFixed(1)} frames/s, ` +
      `application ${(anon / 1024).toFixed(1)} MB anonymous, ${(pss / 1024).toFixed(1)} MB PSS`);
  }

  // The first kills warm up what a reload needs; from then on the application must stay flat.
  const early = memory.slice(2, 7).sort((a, b) => a - b)[2];
  const late = memory.slice(-5).sort((a, b) => a - b)[2];
  const growthMb = (late - early) / 1024;
  report(`application anonymous memory: kills 3-7 median ${(early / 1024).toFixed(1)} MB, last 5 median ${(late / 1024).toFixed(1)} MB (growth ${growthMb.toFixed(2)} MB)`);
  // AddressSanitizer holds freed memory back in its quarantine, so there growth says nothing.
  const sanitized = fs.readFileSync(`/proc/${app.pid}/maps`, 'utf8').includes('libasan');
  if (!sanitized) check(growthMb < 3, `the application's memory does not grow with reloads (${growthMb.toFixed(2)} MB)`);
  report(`PASS: ${kills} kills of the page's process survived`);
} finally {
  await stopProcess(app);
  beacon.stop();
}
