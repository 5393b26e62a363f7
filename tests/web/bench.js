// Figures of the web game (not a test): the first visit's download for a desktop, the tablet and
// the phone (every file but the picture set the page does not draw, raw and gzipped), the time
// from the page's start to its first drawn frame, the main thread's time of a frame (update and
// draw) per scene over the whole road at the design size, beside the desktop runner's CPU time
// of the same frames (both redrawing only what changed).
//   node tests/web/bench.js [WIDTHxHEIGHT]     (default 1024x768, ratio 1)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const childProcess = require('child_process');
const web = require('./lib');

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
}

// The page's clock ticks in 0.1 ms steps (no cross-origin isolation): means, not medians.
function mean(values) {
  return values.length ? values.reduce((a, b) => a + b, 0) / values.length : NaN;
}

(async () => {
  const [width, height] = (process.argv[2] || '1024x768').split('x').map(Number);
  const sizes = new Map();
  for (const name of fs.readdirSync(web.SITE).sort()) {
    const data = fs.readFileSync(path.join(web.SITE, name));
    const gz = zlib.gzipSync(data, { level: 9 }).length;
    sizes.set(name, [data.length, gz]);
    if (data.length > 100000) console.log(`${name}: ${(data.length / 1e6).toFixed(2)} MB, ${(gz / 1e6).toFixed(2)} MB gzipped`);
  }
  const server = await web.serve();
  const browser = await web.launch();
  const sets = JSON.parse(fs.readFileSync(path.join(web.SITE, 'assets.json'), 'utf8')).packs;
  const setPacks = Object.entries(sets).filter(([key]) => key !== 'common').map(([, p]) => p.pack);
  for (const device of [{ ...web.PLAIN, name: 'desktop' }, web.TABLET, web.PHONE]) {
    const page = await web.open(browser, server, device, { query: '' });
    await page.page.waitForFunction(() => window.picnic.timing.firstFrameMs > 0);
    const firstFrame = await page.page.evaluate(() => window.picnic.timing.firstFrameMs);
    const loaded = await page.page.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname.slice(1)));
    await page.close();
    let raw = 0, gz = 0;
    for (const [name, [r, g]] of sizes) {
      if (setPacks.includes(name) && !loaded.includes(name)) continue;
      raw += r; gz += g;
    }
    const drawn = setPacks.filter((p) => loaded.includes(p)).join(' ');
    console.log(`first visit, ${device.name} (${device.width}x${device.height} at ${device.ratio}, ${drawn}): ` +
                `${(raw / 1e6).toFixed(2)} MB, ${(gz / 1e6).toFixed(2)} MB gzipped (budget 8 MB); first frame ${firstFrame.toFixed(0)} ms`);
  }

  const device = { name: 'bench', width, height, ratio: 1 };
  const firsts = [];
  for (let i = 0; i < 3; i++) {
    const plain = await web.open(browser, server, device, { query: '' });
    await plain.page.waitForFunction(() => window.picnic.timing.firstFrameMs > 0);
    firsts.push(await plain.page.evaluate(() => window.picnic.timing.firstFrameMs));
    await plain.close();
  }
  console.log(`page start to first drawn frame: median ${median(firsts).toFixed(0)} ms of ${firsts.map((t) => t.toFixed(0)).join(', ')}`);

  const road = web.script('road', width, height).split('\n').filter((l) => !l.startsWith('shot ')).join('\n');
  const game = await web.open(browser, server, device, { query: 'drive&stats' });
  await game.play(road);
  const stats = await game.page.evaluate(() => window.picnic.stats);
  await game.close();
  await browser.close();
  server.close();

  const dir = path.join(web.OUT, 'bench');
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'road.txt'), road);
  const statsFile = path.join(dir, 'desktop-stats.txt');
  fs.rmSync(statsFile, { force: true });
  childProcess.execFileSync(path.join(web.ROOT, 'picnic'), ['--headless', '--size', `${width}x${height}`, '--data-dir',
    path.join(dir, 'data-' + Date.now()), '--script', path.join(dir, 'road.txt'), '--stats', statsFile],
    { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
  const desktop = new Map();
  for (const line of fs.readFileSync(statsFile, 'utf8').split('\n')) {
    const cpu = /cpu_us=(\d+)/.exec(line), scene = /scene=(\S+)/.exec(line);
    if (line.startsWith('frame ') && cpu && scene) {
      if (!desktop.has(scene[1])) desktop.set(scene[1], []);
      desktop.get(scene[1]).push(Number(cpu[1]) / 1000);
    }
  }
  const browserFrames = new Map();
  for (const [ms, line] of stats) {
    const scene = /scene=(\S+)/.exec(line)[1];
    if (!browserFrames.has(scene)) browserFrames.set(scene, []);
    browserFrames.get(scene).push(ms);
  }
  console.log(`frame time per scene at ${width}x${height}, mean ms: browser main thread | desktop CPU | ratio`);
  for (const [scene, list] of browserFrames) {
    const b = mean(list), d = mean(desktop.get(scene) || []);
    console.log(`  ${scene.padEnd(16)} ${b.toFixed(2).padStart(6)} | ${d.toFixed(2).padStart(6)} | ${(b / d).toFixed(2)}  (${list.length} frames)`);
  }
})().catch((e) => { console.error(e); process.exit(1); });
