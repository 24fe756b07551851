// A hostile page in place of garden.html posts thousands of malformed messages from the main
// frame and every kind of message from a sub-frame: the application keeps running, the settings
// file does not change by a byte, no alert or save dialog appears, and the application still
// keeps a letter from a gift link afterwards.
//
//   tests/e2e/run-in-session.sh node tests/faults/hostile_page.mjs --build <build dir> [--messages 10000]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  BeaconServer, cpuPercent, cpuTicks, dialogsOf, freshProfile, launchAgain, makeAppLayout, processTree, sleep, startApp,
  stopProcess, waitFor,
} from './lib/desktop.mjs';
import { check, codeOf, keptLetterIn, options, report } from './lib/fault_test.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { build, messages } = options({ build: 'build', messages: 10000 });
const kept = { v: 1, month: 3, day: 8, who: '小雪', note: '生日快乐', entrance: 'seed' };
const later = { v: 1, month: 12, day: 24, who: '阿木', note: '圣诞快乐', entrance: 'seed' };

const beacon = new BeaconServer();
const port = await beacon.start();
const page = fs.readFileSync(path.join(here, 'fixtures', 'hostile.html'), 'utf8')
  .replaceAll('__BEACON_PORT__', String(port)).replaceAll('__MESSAGES__', String(messages));
const layout = makeAppLayout(build, page);
const profile = freshProfile();
const app = startApp(layout, profile, [`quillmoor://keep?gift=${codeOf(kept)}`]);
try {
  const opened = await beacon.next('open', 120000);
  check(opened.mode === 'pendant' && opened.who === kept.who, 'the kept letter is shown on the pendant first');
  const before = fs.readFileSync(profile.defaultsFile);

  const started = Date.now();
  await waitFor('both frames to finish posting',
    () => ['main', 'sub'].every(frame => beacon.of('done').some(e => e.frame === frame)), 600000, 200);
  const done = beacon.of('done');
  const sent = done.reduce((sum, e) => sum + Number(e.sent), 0);
  report(`${sent} messages posted in ${((Date.now() - started) / 1000).toFixed(1)} s ` +
    `(${done.map(e => `${e.frame}: ${e.sent}, ${e.refused} not postable`).join('; ')})`);
  check(!beacon.of('no-handler').length, 'both frames found the message handler');

  // Messages still in flight are handled once the application is no longer busy with them:
  // two seconds in a row under a tenth of a core (the pendant's frames alone take far less).
  const busy = async () => {
    const before = cpuTicks(processTree(app.pid));
    await sleep(1000);
    return cpuPercent(before, cpuTicks(processTree(app.pid)), 1) >= 10;
  };
  await waitFor('the application to finish the messages', async () => !(await busy()) && !(await busy()), 600000, 0);

  check(app.exitCode === null && app.signalCode === null, 'the application still runs');
  const after = fs.readFileSync(profile.defaultsFile);
  check(after.equals(before), `the settings file is unchanged:\n${before}\n---\n${after}`);
  check(beacon.of('open').length === 1, `no further letter was shown (${beacon.of('open').map(e => e.who).join(', ')})`);
  const dialogs = dialogsOf(app.pid);
  check(dialogs.length === 0, `no alert or dialog (${dialogs.map(d => d.name).join(', ')})`);

  const second = await launchAgain(layout, profile, [`quillmoor://keep?gift=${codeOf(later)}`]);
  check(second.code === 0, 'a gift link still reaches the application');
  await waitFor('the gift link to be kept', () => keptLetterIn(fs.readFileSync(profile.defaultsFile, 'utf8'))?.who === later.who, 10000);
  report('PASS: the application ignored every hostile message and still keeps letters');
} finally {
  await stopProcess(app);
  beacon.stop();
}
