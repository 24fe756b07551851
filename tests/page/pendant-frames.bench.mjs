// Benchmark, not a test: what one pendant frame costs the page's main thread.
//   node tests/page/pendant-frames.bench.mjs [frames]
// Drives desktopFrame() at the application's pace (12 a second) in headless
// Chromium with software rendering, and reports main-thread time per frame
// from Chromium's own counters, for a tree of each month.
import { launch, open, openGift, PENDANT } from './garden.mjs';

const FRAMES = Number(process.argv[2] || 120);
const browser = await launch();
try {
  const page = await open(browser, { viewport: PENDANT, reducedMotion: 'no-preference' });
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map(m => [m.name, m.value]));
  console.log('month  nodes  task ms/frame  script ms/frame  style+layout ms/frame');
  for (let month = 1; month <= 12; month++) {
    await openGift(page, { v: 1, month, day: 15, who: '', note: '', entrance: 'seed' }, 'pendant');
    // Past the opening growth, which repaints the whole tree for its first frames.
    for (let i = 0; i < 30; i++) await page.evaluate(() => window.brevinGarden.desktopFrame());
    const nodes = await page.evaluate(() => document.querySelectorAll('#pendant *').length);
    const before = await metrics();
    for (let i = 0; i < FRAMES; i++) {
      await page.evaluate(() => window.brevinGarden.desktopFrame());
      await page.waitForTimeout(1000 / 12);
    }
    const after = await metrics();
    const per = name => ((after[name] - before[name]) * 1000 / FRAMES).toFixed(2);
    const styleLayout = (((after.RecalcStyleDuration - before.RecalcStyleDuration) + (after.LayoutDuration - before.LayoutDuration)) * 1000 / FRAMES).toFixed(2);
    console.log(`${String(month).padStart(5)}  ${String(nodes).padStart(5)}  ${per('TaskDuration').padStart(13)}  ${per('ScriptDuration').padStart(15)}  ${styleLayout.padStart(21)}`);
  }
} finally {
  await browser.close();
}
