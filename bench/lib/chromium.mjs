// Debian's Chromium in app mode on the same page, driven over the DevTools protocol (loopback
// only) the way the application drives its web view: script calls, never two outstanding.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { sleep, tempDir, waitFor } from '../../tests/faults/lib/desktop.mjs';

// The flags that keep a fresh profile from doing anything but show the page.
const QUIET_FLAGS = [
  '--disable-gpu', '--disable-background-networking', '--no-sandbox',
  '--no-first-run', '--no-default-browser-check', '--disable-default-apps', '--disable-extensions',
  '--disable-component-update', '--disable-sync', '--disable-breakpad', '--disable-domain-reliability',
  '--disable-client-side-phishing-detection', '--metrics-recording-only', '--password-store=basic',
  '--mute-audio', '--disable-features=Translate,MediaRouter,OptimizationHints',
];

export function startChromium(pageFile, { x, y, width, height }) {
  const profile = tempDir('chromium-profile-');
  const args = [
    ...QUIET_FLAGS, `--user-data-dir=${profile}`, '--remote-debugging-port=0',
    `--window-position=${x},${y}`, `--window-size=${width},${height}`, `--app=file://${pageFile}`,
  ];
  const child = spawn('chromium', args, { stdio: ['ignore', 'ignore', 'pipe'] });
  child.stderrText = '';
  child.stderr.on('data', chunk => { child.stderrText = (child.stderrText + chunk).slice(-20000); });
  child.exited = new Promise(resolve => child.on('exit', (code, signal) => resolve({ code, signal })));
  child.profile = profile;
  return child;
}

export class DevTools {
  static async connect(profile, timeoutMs = 60000) {
    const portFile = path.join(profile, 'DevToolsActivePort');
    const port = await waitFor('DevToolsActivePort', () => {
      try { return Number(fs.readFileSync(portFile, 'utf8').split('\n')[0]) || null; } catch { return null; }
    }, timeoutMs);
    const target = await waitFor('the page target', async () => {
      try {
        const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
        return list.find(t => t.type === 'page' && t.url.startsWith('file:'));
      } catch { return null; }
    }, timeoutMs, 200);
    const tools = new DevTools(new WebSocket(target.webSocketDebuggerUrl));
    await new Promise((resolve, reject) => { tools.socket.onopen = resolve; tools.socket.onerror = reject; });
    return tools;
  }

  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.waiting = new Map();
    socket.onmessage = event => {
      const message = JSON.parse(event.data);
      const resolve = this.waiting.get(message.id);
      if (resolve) { this.waiting.delete(message.id); resolve(message); }
    };
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise(resolve => this.waiting.set(id, resolve));
  }

  evaluate(expression) {
    return this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
  }

  // Letter data as a call argument, never inside the script text.
  async openGift(letter, mode) {
    const global = await this.send('Runtime.evaluate', { expression: 'window' });
    return this.send('Runtime.callFunctionOn', {
      functionDeclaration: 'function (gift, mode) { return this.brevinGarden.openGift(gift, mode); }',
      objectId: global.result.result.objectId,
      arguments: [{ value: letter }, { value: mode }],
      returnByValue: true,
    });
  }

  close() { try { this.socket.close(); } catch { /* already closed */ } }
}

// desktopFrame() at `perSecond`, dropping a tick while a call is outstanding, as the pendant's
// frame pump does.
export function pumpFrames(tools, perSecond) {
  let outstanding = false, sent = 0, dropped = 0;
  const timer = setInterval(() => {
    if (outstanding) { dropped++; return; }
    outstanding = true;
    sent++;
    tools.evaluate('window.brevinGarden.desktopFrame()').then(() => { outstanding = false; });
  }, 1000 / perSecond);
  return { stop() { clearInterval(timer); return { sent, dropped }; } };
}

export { sleep };
