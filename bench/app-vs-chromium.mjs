// The application against Debian's Chromium on the same page, side by side in one run.
//
//   tests/e2e/run-in-session.sh node --experimental-websocket bench/app-vs-chromium.mjs \
//       --build build [--runs 5] [--seconds 30] [--out results.json] [--hosts app,chromium]
//
// Each run starts both hosts fresh (the order alternates between runs) and takes, for each:
// launch to the page's "ready" (application) or load (Chromium); proportional memory of the
// whole process tree with the pendant showing; CPU of the tree over `seconds` with the pendant
// visible and 12 frames a second; desktopFrame() calls in 10 s. For the application also the
// same with the pendant covered by a window the size of the screen.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  BeaconServer, coverScreen, cpuPercent, cpuTicks, framesIn, freshProfile, instrumentPage, makeAppLayout,
  memoryKb, processName, processTree, sleep, startApp, stopProcess, tempDir,
} from '../tests/faults/lib/desktop.mjs';
import { DevTools, pumpFrames, startChromium } from './lib/chromium.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const options = { build: 'build', runs: 5, seconds: 30, settle: 5, out: null, hosts: 'app,chromium', page: path.join(root, 'web', 'garden.html') };
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
options.runs = Number(options.runs);
options.seconds = Number(options.seconds);
options.settle = Number(options.settle);

// The worked example of the collection code: what both hosts show on the pendant.
const LETTER = { v: 1, month: 3, day: 8, who: '小雪', note: '生日快乐', entrance: 'seed' };
const LETTER_CODE = 'KQ1.eyJ2IjoxLCJtb250aCI6MywiZGF5Ijo4LCJ3aG8iOiLlsI_pm6oiLCJub3RlIjoi55Sf5pel5b-r5LmQIiwiZW50cmFuY2UiOiJzZWVkIn0';
// Where the application puts the pendant by default on the 1440 x 900 session screen.
const PENDANT = { x: 1166, y: 522, width: 258, height: 366 };

const log = (...args) => console.error(new Date().toISOString().slice(11, 19), ...args);

function treeBreakdown(pids) {
  return pids.map(pid => { const m = memoryKb(pid); return { pid, name: processName(pid), pssKb: m.pss, rssKb: m.rss, ussKb: m.uss, anonKb: m.anon }; });
}

// CPU of the tree and the page's frame reports over one window of `seconds`.
async function measureWindow(beacon, treeOf, seconds) {
  const before = cpuTicks(treeOf());
  const start = Date.now();
  await sleep(seconds * 1000);
  const after = cpuTicks(treeOf());
  const end = Date.now();
  const seconds_ = (end - start) / 1000;
  const byProcess = [...after.keys()].map(pid => ({
    pid, name: processName(pid), cpuPercent: cpuPercent(new Map([[pid, before.get(pid) || 0]]), new Map([[pid, after.get(pid)]]), seconds_),
  }));
  return { cpuPercent: cpuPercent(before, after, seconds_), byProcess, frames: framesIn(beacon.events, start, end, 10) };
}

async function runApp(beacon, layout) {
  beacon.clear();
  const profile = freshProfile();
  const started = Date.now();
  const app = startApp(layout, profile, [`quillmoor://keep?gift=${LETTER_CODE}`]);
  try {
    const ready = await beacon.next('ready', 120000);
    const opened = await beacon.next('open', 30000);
    if (opened.mode !== 'pendant') throw new Error(`the letter opened in ${opened.mode}, not on the pendant`);
    await sleep(options.settle * 1000);
    const tree = () => processTree(app.pid);
    const memory = treeBreakdown(tree());
    const visible = await measureWindow(beacon, tree, options.seconds);
    const cover = coverScreen();
    await sleep(3000);
    const covered = await measureWindow(beacon, tree, options.seconds);
    cover.kill();
    return {
      launchMs: ready.t - started,
      pssKb: memory.reduce((sum, p) => sum + p.pssKb, 0),
      ussKb: memory.reduce((sum, p) => sum + p.ussKb, 0),
      anonKb: memory.reduce((sum, p) => sum + p.anonKb, 0),
      processes: memory,
      visible,
      covered,
    };
  } finally {
    await stopProcess(app);
  }
}

async function runChromium(beacon, pageFile) {
  beacon.clear();
  const started = Date.now();
  const browser = startChromium(pageFile, PENDANT);
  let tools = null, pump = null;
  try {
    const load = await beacon.next('load', 120000);
    tools = await DevTools.connect(browser.profile);
    await tools.openGift(LETTER, 'pendant');
    pump = pumpFrames(tools, 12);
    await sleep(options.settle * 1000);
    const tree = () => processTree(browser.pid, browser.profile);
    const memory = treeBreakdown(tree());
    const visible = await measureWindow(beacon, tree, options.seconds);
    const pumped = pump.stop();
    pump = null;
    return {
      launchMs: load.t - started,
      readyMs: (beacon.of('ready')[0] || load).t - started,
      pssKb: memory.reduce((sum, p) => sum + p.pssKb, 0),
      ussKb: memory.reduce((sum, p) => sum + p.ussKb, 0),
      anonKb: memory.reduce((sum, p) => sum + p.anonKb, 0),
      processes: memory,
      visible,
      pumped,
    };
  } finally {
    if (pump) pump.stop();
    if (tools) tools.close();
    const tree = processTree(browser.pid, browser.profile);
    browser.kill('SIGTERM');
    await Promise.race([browser.exited, sleep(5000)]);
    for (const pid of tree) { try { process.kill(pid, 'SIGKILL'); } catch { /* gone */ } }
    fs.rmSync(browser.profile, { recursive: true, force: true });
  }
}

const median = values => {
  const sorted = values.filter(v => v !== null && v !== undefined && !Number.isNaN(v)).sort((a, b) => a - b);
  if (!sorted.length) return null;
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const fixed = (value, digits) => (value === null || value === undefined ? 'n/a' : value.toFixed(digits));

function summary(runs) {
  const pick = f => runs.map(r => { try { return f(r) ?? null; } catch { return null; } });
  const rows = [
    ['launch to ready / load (ms)', r => r.app.launchMs, r => r.chromium.launchMs, 0],
    ['PSS of the tree, pendant showing (MB)', r => r.app.pssKb / 1024, r => r.chromium.pssKb / 1024, 1],
    ['private memory of the tree (MB)', r => r.app.ussKb / 1024, r => r.chromium.ussKb / 1024, 1],
    ['anonymous memory of the tree (MB)', r => r.app.anonKb / 1024, r => r.chromium.anonKb / 1024, 1],
    [`CPU, visible, 12 frames/s (% of one core)`, r => r.app.visible.cpuPercent, r => r.chromium.visible.cpuPercent, 2],
    ['desktopFrame() calls in 10 s, visible', r => r.app.visible.frames?.frames, r => r.chromium.visible.frames?.frames, 1],
    ['CPU, covered (% of one core)', r => r.app.covered.cpuPercent, () => null, 2],
    ['desktopFrame() calls in 10 s, covered', r => r.app.covered.frames?.frames, () => null, 1],
  ];
  const lines = ['| figure | application (median) | Chromium (median) | ratio per run | median ratio |', '| --- | --- | --- | --- | --- |'];
  for (const [name, app, chromium, digits] of rows) {
    const a = pick(app), c = pick(chromium);
    const ratios = a.map((value, i) => (value !== null && c[i] ? value / c[i] : null));
    const ratioText = ratios.every(r => r === null) ? '' : ratios.map(r => fixed(r, 2)).join(' ');
    lines.push(`| ${name} | ${fixed(median(a), digits)} | ${fixed(median(c), digits)} | ${ratioText} | ${fixed(median(ratios), 2)} |`);
  }
  return lines.join('\n');
}

async function main() {
  const beacon = new BeaconServer();
  const port = await beacon.start();
  const page = instrumentPage(fs.readFileSync(options.page, 'utf8'), { port, tickMs: 5000 });
  const layout = makeAppLayout(path.resolve(options.build), page);
  const chromiumPage = path.join(tempDir('chromium-page-'), 'garden.html');
  fs.writeFileSync(chromiumPage, page);

  const hosts = options.hosts.split(',');
  const runs = [];
  for (let run = 0; run < options.runs; run++) {
    const result = {};
    const order = (run % 2 === 0 ? ['app', 'chromium'] : ['chromium', 'app']).filter(host => hosts.includes(host));
    for (const host of order) {
      log(`run ${run + 1}/${options.runs}: ${host}`);
      result[host] = host === 'app' ? await runApp(beacon, layout) : await runChromium(beacon, chromiumPage);
      await sleep(2000);
    }
    if (hosts.length === 2) log(`run ${run + 1}: app ${result.app.launchMs} ms ${(result.app.pssKb / 1024).toFixed(1)} MB ` +
        `${result.app.visible.cpuPercent.toFixed(2)} % / covered ${result.app.covered.cpuPercent.toFixed(2)} %; ` +
        `chromium ${result.chromium.launchMs} ms ${(result.chromium.pssKb / 1024).toFixed(1)} MB ${result.chromium.visible.cpuPercent.toFixed(2)} %`);
    runs.push(result);
  }
  beacon.stop();
  const table = summary(runs);
  console.log(table);
  if (options.out) fs.writeFileSync(options.out, JSON.stringify({ options, runs, table }, null, 1));
}

main().catch(error => { console.error(error); process.exit(1); });
