// Driving the real application (and, for the benchmarks, Chromium) from outside: a private
// install layout with an instrumented page, fresh settings folders, the process tree with its
// CPU time and proportional memory, a beacon server the instrumented page reports to, and the
// windows on the display. Runs inside tests/e2e/run-in-session.sh, which provides DISPLAY,
// the D-Bus session and the XDG runtime folder.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

export const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

export async function waitFor(what, test, timeoutMs, stepMs = 50) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await sleep(stepMs);
  }
}

export function tempDir(prefix) {
  return fs.mkdtempSync(path.join(process.env.AMBER_SESSION_DIR || os.tmpdir(), prefix));
}

// ---------------------------------------------------------------------------------------------
// The instrumented page. Hooks go in by text substitution; each must match exactly once, so a
// change of the page that moves them fails loudly instead of measuring nothing.

function replaceOnce(text, needle, replacement) {
  const first = text.indexOf(needle);
  if (first < 0 || text.indexOf(needle, first + 1) >= 0) {
    throw new Error(`the page no longer has exactly one ${JSON.stringify(needle)}: update the instrumentation`);
  }
  return text.slice(0, first) + replacement + text.slice(first + needle.length);
}

// Reports to the beacon server with image requests (no CORS needed): "ready" where the page
// posts ready, "load", every openGift with its mode and letter, and every `tickMs` the number
// of desktopFrame() calls so far with the shortest and longest gap between calls since the last
// report. Reports cost one small request per tick on both hosts alike.
export function instrumentPage(html, { port, tickMs = 5000 }) {
  const probe = `<script>
(function () {
  const base = 'http://127.0.0.1:${port}/b?';
  let frames = 0, last = 0, minGap = 0, maxGap = 0, seq = 0;
  function send(kind, extra) {
    const q = new URLSearchParams(Object.assign({ kind, seq: seq++, t: Date.now(), frames, minGap, maxGap }, extra || {}));
    new Image().src = base + q;
    minGap = 0; maxGap = 0;
  }
  window.__bench = {
    frame() {
      const now = performance.now();
      if (last) {
        const gap = now - last;
        minGap = minGap ? Math.min(minGap, gap) : gap;
        maxGap = Math.max(maxGap, gap);
      }
      last = now;
      frames++;
    },
    ready() { send('ready'); },
    opened(letter, mode) { send('open', { mode, who: letter && letter.who, note: letter && letter.note }); },
  };
  addEventListener('load', () => send('load'));
  setInterval(() => send('tick'), ${tickMs});
})();
</script>`;
  let page = html;
  page = replaceOnce(page, "img-src data:;", `img-src data: http://127.0.0.1:${port};`);
  page = replaceOnce(page, '<meta charset="utf-8">', '<meta charset="utf-8">' + probe);
  page = replaceOnce(page, 'function desktopFrame() {', 'function desktopFrame() { window.__bench.frame();');
  page = replaceOnce(page, 'function openGift(letter, mode) {', 'function openGift(letter, mode) { window.__bench.opened(letter, mode);');
  page = replaceOnce(page, "post({ action: 'ready' });\n})();", "window.__bench.ready(); post({ action: 'ready' });\n})();");
  return page;
}

export class BeaconServer {
  constructor() {
    this.events = [];
    this.server = http.createServer((request, response) => {
      const url = new URL(request.url, 'http://127.0.0.1');
      if (url.pathname === '/b') {
        const event = Object.fromEntries(url.searchParams);
        for (const key of ['seq', 't', 'frames', 'minGap', 'maxGap']) if (key in event) event[key] = Number(event[key]);
        event.received = Date.now();
        this.events.push(event);
      }
      response.writeHead(204, { 'Access-Control-Allow-Origin': '*' });
      response.end();
    });
  }
  async start() {
    await new Promise(resolve => this.server.listen(0, '127.0.0.1', resolve));
    this.port = this.server.address().port;
    return this.port;
  }
  stop() { this.server.close(); }
  clear() { this.events = []; }
  of(kind) { return this.events.filter(event => event.kind === kind); }
  async next(kind, timeoutMs, after = 0) {
    return waitFor(`the page's "${kind}" report`, () => this.events.find(e => e.kind === kind && e.received >= after), timeoutMs);
  }
}

// Frames per `seconds`, from the first and last tick reports inside [from, to] (page clock).
export function framesIn(events, from, to, seconds) {
  const ticks = events.filter(e => e.kind === 'tick' && e.t >= from && e.t <= to);
  if (ticks.length < 2) return null;
  const first = ticks[0], last = ticks[ticks.length - 1];
  const rate = (last.frames - first.frames) / (last.t - first.t) * 1000;
  const gaps = ticks.slice(1);
  return {
    frames: rate * seconds,
    minGapMs: Math.min(...gaps.map(e => e.minGap).filter(g => g > 0)),
    maxGapMs: Math.max(...gaps.map(e => e.maxGap)),
  };
}

// ---------------------------------------------------------------------------------------------
// The application in a private install layout: bin/amber-lantern beside share/amber-lantern/.
// The executable is copied, not linked: it finds its page through /proc/self/exe, which names
// the file a link points to.

export function makeAppLayout(buildDir, pageHtml) {
  const root = tempDir('app-layout-');
  fs.mkdirSync(path.join(root, 'bin'));
  fs.mkdirSync(path.join(root, 'share', 'amber-lantern'), { recursive: true });
  fs.copyFileSync(path.join(buildDir, 'bin', 'amber-lantern'), path.join(root, 'bin', 'amber-lantern'));
  fs.chmodSync(path.join(root, 'bin', 'amber-lantern'), 0o755);
  const icons = path.join(buildDir, 'share', 'icons');
  if (fs.existsSync(icons)) fs.cpSync(icons, path.join(root, 'share', 'icons'), { recursive: true });
  const layout = { root, exe: path.join(root, 'bin', 'amber-lantern'), page: path.join(root, 'share', 'amber-lantern', 'garden.html') };
  setLayoutPage(layout, pageHtml);
  return layout;
}

export function setLayoutPage(layout, pageHtml) {
  fs.writeFileSync(layout.page, pageHtml);
}

// Fresh settings, data and cache folders; the session's runtime folder and bus are shared.
export function freshProfile() {
  const root = tempDir('profile-');
  const env = { XDG_CONFIG_HOME: path.join(root, 'config'), XDG_DATA_HOME: path.join(root, 'data'), XDG_CACHE_HOME: path.join(root, 'cache') };
  for (const dir of Object.values(env)) fs.mkdirSync(dir, { recursive: true });
  return { root, env, defaultsFile: path.join(env.XDG_CONFIG_HOME, 'amber-lantern', 'defaults') };
}

export function startApp(layout, profile, args = [], extraEnv = {}) {
  const child = spawn(layout.exe, args, {
    env: { ...process.env, ...profile.env, ...extraEnv },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  child.stderrText = '';
  child.stderr.on('data', chunk => { child.stderrText = (child.stderrText + chunk).slice(-20000); });
  child.exited = new Promise(resolve => child.on('exit', (code, signal) => resolve({ code, signal })));
  return child;
}

// A second launch hands its arguments to the running application and ends.
export function launchAgain(layout, profile, args, timeoutMs = 20000) {
  return new Promise(resolve => {
    const child = spawn(layout.exe, args, { env: { ...process.env, ...profile.env }, stdio: 'ignore' });
    const timer = setTimeout(() => child.kill('SIGKILL'), timeoutMs);
    child.on('exit', (code, signal) => { clearTimeout(timer); resolve({ code, signal }); });
  });
}

export async function stopProcess(child, graceMs = 3000) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const tree = processTree(child.pid);
  child.kill('SIGTERM');
  const ended = await Promise.race([child.exited || new Promise(r => child.on('exit', r)), sleep(graceMs).then(() => false)]);
  if (ended === false) child.kill('SIGKILL');
  for (const pid of tree) { try { process.kill(pid, 'SIGKILL'); } catch { /* gone */ } }
}

// ---------------------------------------------------------------------------------------------
// Processes: the tree under a pid, CPU ticks and proportional memory.

function readStat(pid) {
  try {
    const text = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
    // Fields after the name start at field 3 (state): ppid is 4, utime 14, stime 15.
    return { pid, ppid: Number(fields[1]), utime: Number(fields[11]), stime: Number(fields[12]), name: text.slice(text.indexOf('(') + 1, text.lastIndexOf(')')) };
  } catch {
    return null;
  }
}

export function allProcesses() {
  return fs.readdirSync('/proc').filter(name => /^\d+$/.test(name)).map(Number).map(readStat).filter(Boolean);
}

// The pid and every descendant; `alsoMatching` adds processes whose command line holds that
// text (helpers that were re-parented away from the tree, like a crash handler).
export function processTree(rootPid, alsoMatching = null) {
  const processes = allProcesses();
  const children = new Map();
  for (const p of processes) {
    if (!children.has(p.ppid)) children.set(p.ppid, []);
    children.get(p.ppid).push(p.pid);
  }
  const tree = new Set();
  const visit = pid => { if (tree.has(pid)) return; tree.add(pid); for (const c of children.get(pid) || []) visit(c); };
  if (processes.some(p => p.pid === rootPid)) visit(rootPid);
  if (alsoMatching) {
    for (const p of processes) {
      try {
        if (fs.readFileSync(`/proc/${p.pid}/cmdline`, 'utf8').includes(alsoMatching)) visit(p.pid);
      } catch { /* gone */ }
    }
  }
  return [...tree];
}

export function processName(pid) {
  const stat = readStat(pid);
  return stat ? stat.name : null;
}

export const clockTicksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim());

export function cpuTicks(pids) {
  const ticks = new Map();
  for (const pid of pids) {
    const stat = readStat(pid);
    if (stat) ticks.set(pid, stat.utime + stat.stime);
  }
  return ticks;
}

// Percent of one core used by the tree between two samples; processes born in between count
// from zero, processes that ended in between are lost (none do while the figures are taken).
export function cpuPercent(before, after, seconds) {
  let used = 0;
  for (const [pid, ticks] of after) used += ticks - (before.get(pid) || 0);
  return used / clockTicksPerSecond / seconds * 100;
}

// Resident, proportional and private (unique) memory in kB, from smaps_rollup. Proportional
// memory shares each library page among every process on the machine that maps it, so it drops
// when unrelated processes load the same libraries, and so does private memory (a library page
// is private while no other process maps it). Anonymous memory (heaps, stacks) is the process's
// own whatever else runs.
export function memoryKb(pid) {
  try {
    const text = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    const field = name => Number((text.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm')) || [0, 0])[1]);
    return { rss: field('Rss'), pss: field('Pss'), uss: field('Private_Clean') + field('Private_Dirty'), anon: field('Anonymous') };
  } catch {
    return { rss: 0, pss: 0, uss: 0, anon: 0 };
  }
}

// ---------------------------------------------------------------------------------------------
// Windows on the display.

function x(tool, args) {
  try {
    return execFileSync(tool, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  } catch {
    return '';
  }
}

export function clientWindows() {
  const list = x('xprop', ['-root', '_NET_CLIENT_LIST']).match(/0x[0-9a-f]+/gi) || [];
  return list.map(id => {
    const props = x('xprop', ['-id', id, '_NET_WM_PID', '_NET_WM_WINDOW_TYPE', 'WM_NAME', '_NET_WM_STATE']);
    const pid = props.match(/_NET_WM_PID\(CARDINAL\) = (\d+)/);
    return {
      id,
      pid: pid ? Number(pid[1]) : null,
      dialog: /_NET_WM_WINDOW_TYPE_DIALOG/.test(props),
      name: (props.match(/WM_NAME\(\w+\) = "(.*)"/) || [])[1] || '',
      state: props,
    };
  });
}

// Every window the application shows as an alert: dialog windows of its own process.
export function dialogsOf(pid) {
  return clientWindows().filter(w => w.dialog && (w.pid === null || w.pid === pid));
}

// A plain window the size of the screen, above everything that is kept below, such as the pendant.
export function coverScreen() {
  const cover = spawn('xmessage', ['-geometry', '1440x900+0+0', '-center', 'cover'], { stdio: 'ignore' });
  return cover;
}
