// What the browser tests share: a plain static server of the built site, headless Chromium
// through playwright-core, a page of the game opened at a device's size, and a player of the
// desktop runner's scripts that sends real touches (pointer events) and runs frames one by one.
//
//   const web = require('./lib');
//   const game = await web.open(browser, server, web.TABLET);
//   await game.play('tap 512 307\nwait 1\n');
//   const shot = await game.shot();
'use strict';
const { chromium } = require('playwright-core');
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const ROOT = path.resolve(__dirname, '..', '..');
const SITE = process.env.PICNIC_WEB_SITE || path.join(ROOT, 'build', 'web', 'site');
const OUT = process.env.PICNIC_WEB_OUT || path.join(ROOT, 'build', 'web', 'test-output');
const DESIGN = [1024, 768];
const PHONE = { name: 'phone', width: 844, height: 390, ratio: 3 };
const TABLET = { name: 'tablet', width: 1024, height: 768, ratio: 2 };
const PLAIN = { name: 'plain', width: 1024, height: 768, ratio: 1 };

// --- the server ---------------------------------------------------------------------------------

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.json': 'application/json',
                '.wasm': 'application/wasm', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

/** A plain static file server of `root` on 127.0.0.1: no special headers. `override(name)` may
 * answer a file differently (a Buffer, or a status number). */
function serve(root = SITE, override = () => undefined) {
  return new Promise((resolve) => {
    const server = http.createServer((req, res) => {
      let name = decodeURIComponent(new URL(req.url, 'http://host').pathname).replace(/^\/+/, '');
      if (name === '') name = 'index.html';
      const file = path.join(root, name);
      if (!file.startsWith(root + path.sep)) { res.writeHead(403); res.end(); return; }
      const other = override(name);
      if (typeof other === 'number') { res.writeHead(other); res.end(); return; }
      const send = (data) => {
        res.writeHead(200, { 'content-type': TYPES[path.extname(name)] || 'application/octet-stream',
                             'content-length': data.length });
        res.end(data);
      };
      if (other) { send(other); return; }
      fs.readFile(file, (err, data) => {
        if (err) { res.writeHead(404); res.end(); return; }
        send(data);
      });
    });
    // A test that fails with its server open must not keep node running.
    server.unref();
    server.listen(0, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      resolve(server);
    });
  });
}

// --- the browser ---------------------------------------------------------------------------------

function chromiumPath() {
  if (process.env.PICNIC_CHROMIUM) return process.env.PICNIC_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try { fs.accessSync(candidate, fs.constants.X_OK); return candidate; } catch (e) { /* next */ }
    }
  }
  throw new Error('no chromium on PATH (scripts/setup.sh installs it; PICNIC_CHROMIUM names another)');
}

/** Headless Chromium as the closed network here needs it; software WebGL. As root it runs
 * without its sandbox (which refuses root), elsewhere with it. */
function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    chromiumSandbox: process.getuid() !== 0,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--disable-quic', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'],
  });
}

// --- a page of the game ---------------------------------------------------------------------------

/** The game at a device's size. `console` collects every console line, `errors` the console's
 * errors and the page's uncaught ones. */
async function open(browser, server, device, { query = 'drive', context = null, init = null } = {}) {
  const ctx = context || await browser.newContext({
    viewport: { width: device.width, height: device.height }, deviceScaleFactor: device.ratio, hasTouch: true,
  });
  const page = await ctx.newPage();
  const game = new Game(ctx, page, device);
  if (init) await page.addInitScript(init);
  await game.load(server.url + (query ? '?' + query : ''));
  return game;
}

class Game {
  constructor(context, page, device) {
    this.context = context;
    this.page = page;
    this.device = device;
    this.console = [];
    this.errors = [];
    this.fingers = new Map();   // finger -> {x, y} in CSS pixels
    page.on('console', (m) => {
      this.console.push(m.type() + ' ' + m.text());
      if (m.type() === 'error') this.errors.push(m.text());
    });
    page.on('pageerror', (e) => this.errors.push('page error: ' + e.message));
  }

  async load(url) {
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.picnic && (window.picnic.started || window.picnic.failed),
                                    null, { timeout: 120000 });
    this.cdp = await this.context.newCDPSession(this.page);
    this.size = await this.page.evaluate(() => {
      const c = document.getElementById('picnic-canvas');
      return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
    });
    this.fingers.clear();
  }

  async reload(query = 'drive') {
    const url = new URL(this.page.url());
    url.search = query ? '?' + query : '';
    await this.load(url.toString());
  }

  trace() { return this.page.evaluate(() => window.picnic.trace.slice()); }
  async lines(kind) {
    return (await this.trace()).filter((l) => l.startsWith(kind + ' ')).map((l) => l.slice(kind.length + 1));
  }
  frames() { return this.page.evaluate(() => window.picnic.frames); }
  advance(n) { return n > 0 ? this.page.evaluate((k) => window.picnic.advance(k), n) : Promise.resolve(); }

  /** Design points to CSS pixels, as the runner's screen mapping does for pixels. */
  toCss(x, y) {
    const [w, h] = [this.size.width, this.size.height];
    const sx = w / DESIGN[0], sy = h / DESIGN[1];
    const ratio = Math.max(sx, sy) / Math.min(sx, sy);
    const realW = DESIGN[0] * ratio, realH = DESIGN[1] * ratio;
    const scale = Math.max(w / realW, h / realH);
    const originX = (realW - w / scale) / 2, originY = (realH - h / scale) / 2;
    const px = (x + (realW - DESIGN[0]) / 2 - originX) * scale;
    const py = h - (y + (realH - DESIGN[1]) / 2 - originY) * scale;
    return [px * this.size.cssWidth / w, py * this.size.cssHeight / h];
  }

  /** A real touch: one changed finger, every finger still down listed. */
  async touch(phase, finger, x, y) {
    const [cx, cy] = this.toCss(x, y);
    if (phase === 'up') this.fingers.delete(finger);
    else this.fingers.set(finger, { x: cx, y: cy });
    const points = [...this.fingers.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id }));
    const type = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' }[phase];
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }

  async setHidden(hidden) {
    this.hidden = hidden;
    await this.page.evaluate((h) => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  }

  async loseContext(restore = true) {
    await this.page.evaluate(async (again) => {
      const canvas = document.getElementById('picnic-canvas');
      const lose = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
      const lost = new Promise((r) => canvas.addEventListener('webglcontextlost', r, { once: true }));
      lose.loseContext();
      await lost;
      // Past the event's dispatch: only then does the browser know the page wants it back.
      await new Promise((r) => setTimeout(r, 0));
      if (!again) return;
      const back = new Promise((r) => canvas.addEventListener('webglcontextrestored', r, { once: true }));
      lose.restoreContext();
      await back;
    }, restore);
  }

  /** Plays a desktop runner script (its grammar; `shot NAME` hands the frame to onShot). */
  async play(script, onShot = async () => {}) {
    for (const raw of script.split('\n')) {
      const line = raw.replace(/#.*/, '').trim();
      if (!line) continue;
      const [cmd, ...args] = line.split(/\s+/);
      const n = args.map(Number);
      switch (cmd) {
        // As on the desktop, a game in the background draws no frame while it waits.
        case 'wait': if (!this.hidden) await this.advance(framesFor(n[0])); break;
        case 'down': case 'move': case 'up': await this.touch(cmd, 0, n[0], n[1]); await this.advance(1); break;
        case 'fdown': case 'fmove': case 'fup':
          await this.touch(cmd.slice(1), n[0], n[1], n[2]); await this.advance(1); break;
        case 'tap':
          await this.touch('down', 0, n[0], n[1]); await this.advance(1);
          await this.touch('up', 0, n[0], n[1]); await this.advance(1); break;
        case 'drag': {
          await this.touch('down', 0, n[0], n[1]); await this.advance(1);
          const moves = Math.max(1, framesFor(n[4]));
          for (let i = 1; i <= moves; i++) {
            const t = i / moves;
            await this.touch('move', 0, n[0] + (n[2] - n[0]) * t, n[1] + (n[3] - n[1]) * t);
            await this.advance(1);
          }
          await this.touch('up', 0, n[2], n[3]); await this.advance(1); break;
        }
        case 'back': await this.page.keyboard.press('Escape'); await this.advance(1); break;
        case 'background': await this.setHidden(true); break;
        case 'foreground': await this.setHidden(false); await this.advance(1); break;
        case 'context-lost': await this.loseContext(); await this.advance(1); break;
        case 'sheet': await this.page.click(`#picnic-sheet button[data-answer="${n[0]}"]`); await this.advance(1); break;
        case 'shot': await onShot(args[0], await this.shot()); break;
        case 'quit': return;
        default: throw new Error('script line not understood: ' + line);
      }
    }
  }

  /** The last drawn frame as {width, height, rgba} with the top row first. */
  async shot() {
    const got = await this.page.evaluate(() => window.picnic.shot());
    const bottomUp = Buffer.from(got.rgba, 'base64');
    const rgba = Buffer.alloc(bottomUp.length);
    const row = got.width * 4;
    for (let y = 0; y < got.height; y++) bottomUp.copy(rgba, y * row, (got.height - 1 - y) * row, (got.height - y) * row);
    return { width: got.width, height: got.height, rgba };
  }

  close() { return this.context.close(); }
}

function framesFor(seconds) {
  const frames = Math.ceil(seconds * 60 - 1e-6);
  return frames > 0 ? frames : 0;
}

// --- scripts and the desktop runner -----------------------------------------------------------------

/** A script of the end-to-end tests for a frame size (tests/web/scripts.py). */
function script(name, width, height) {
  return childProcess.execFileSync('/usr/bin/python3', [path.join(__dirname, 'scripts.py'), name, String(width), String(height)],
                                   { encoding: 'utf8' });
}

/** Plays `text` through the desktop runner headless at the same size; resolves with its trace. */
function desktopRun(name, text, width, height) {
  const dir = path.join(OUT, 'desktop-' + name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'script.txt'), text);
  return new Promise((resolve, reject) => {
    const run = childProcess.spawn(path.join(ROOT, 'picnic'),
      ['--headless', '--trace', '--size', `${width}x${height}`, '--data-dir', path.join(dir, 'data'),
       '--script', path.join(dir, 'script.txt')],
      { cwd: dir, env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '', err = '';
    run.stdout.on('data', (d) => { out += d; });
    run.stderr.on('data', (d) => { err += d; });
    run.on('close', (code) => (code === 0 ? resolve({ dir, trace: out.split('\n').filter(Boolean) })
                                           : reject(new Error(`./picnic exited ${code}: ${err.slice(-2000)}`))));
  });
}

// --- pictures ---------------------------------------------------------------------------------------

const CRC = (() => {
  const t = new Int32Array(256);
  for (let n = 0; n < 256; n++) { let c = n; for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1; t[n] = c; }
  return t;
})();
function crc32(buf) { let c = -1; for (const b of buf) c = CRC[(c ^ b) & 0xff] ^ (c >>> 8); return (c ^ -1) >>> 0; }

function writePng(file, { width, height, rgba }) {
  const chunk = (type, data) => {
    const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type), data]);
    const crc = Buffer.alloc(4); crc.writeUInt32BE(crc32(body));
    return Buffer.concat([len, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0); header.writeUInt32BE(height, 4);
  header[8] = 8; header[9] = 6;
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                                        chunk('IDAT', zlib.deflateSync(raw, { level: 3 })), chunk('IEND', Buffer.alloc(0))]));
}

/** The runner's shots: 8-bit RGB or RGBA, non-interlaced. */
function readPng(file) {
  const data = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < data.length) {
    const len = data.readUInt32BE(at);
    const type = data.toString('ascii', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error(file + ': not an 8-bit plain PNG');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(file + ': colour type ' + body[9]);
    } else if (type === 'IDAT') idat.push(body);
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rgba = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a; else if (filter === 2) p = b; else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) { const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c); p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      line[i] = (line[i] + p) & 0xff;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) rgba[(y * width + x) * 4 + k] = line[x * channels + k];
      rgba[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    prev = line;
  }
  return { width, height, rgba };
}

/** How two pictures of one size differ: the share of pixels whose largest channel difference
 * passes `threshold`, and the mean difference over all channels. */
function compare(a, b, threshold = 48) {
  if (a.width !== b.width || a.height !== b.height) throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  let off = 0, sum = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    let most = 0;
    for (let k = 0; k < 3; k++) {
      const d = Math.abs(a.rgba[i + k] - b.rgba[i + k]);
      sum += d;
      if (d > most) most = d;
    }
    if (most > threshold) ++off;
  }
  const pixels = a.width * a.height;
  return { offShare: off / pixels, meanDifference: sum / (pixels * 3) };
}

module.exports = { ROOT, SITE, OUT, PHONE, TABLET, PLAIN, serve, launch, open, script, desktopRun, readPng, writePng,
                   compare, framesFor };
