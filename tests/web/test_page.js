// The web host as a player and a parent meet it: fingers, keepsakes across a reload, a lost
// drawing context, a hidden page, sound held until the first touch, a second visit with no
// network, and what the page says when its download, its storage or its context fails.
// On a plain 1024x768 page (ratio 1), where design points are pixels.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const web = require('./lib');

const PLATE = [370, 434.5];          // patty mixing: where the ingredients go
const SOY = [693, 559.5];
const FAVORITE = [864, 708];         // the share bar's favorite button (home at 964, 708)
const FAVORITES_BUTTON = [946, 705]; // the main menu's gallery button
const ADDED = 'Your image has been added to your favorites.';
const NOT_SAVED = 'Your image was unable to be saved. Please check your device storage and try again.';
const TO_THE_MIXING = web.script('flame', 1024, 768).split('# Patty mixing')[0] + 'wait 1.5\n';
const TO_THE_FLAME = web.script('flame', 1024, 768) + 'wait 1\n';
const TO_THE_PRESENTATION = web.script('presentation', 1024, 768);

// Every connection to the speakers also feeds a tap, so a test hears what plays: the loudest
// sample that reached the speakers since the last look (nothing while the sound is stopped).
const EARS = () => {
  const connect = AudioNode.prototype.connect;
  window.__heard = 0;
  AudioNode.prototype.connect = function (target, ...rest) {
    const result = connect.call(this, target, ...rest);
    if (target instanceof AudioDestinationNode) {
      const tap = target.context.createScriptProcessor(1024, 2, 2);
      tap.onaudioprocess = (e) => {
        for (let c = 0; c < e.inputBuffer.numberOfChannels; c++) {
          for (const v of e.inputBuffer.getChannelData(c)) window.__heard = Math.max(window.__heard, Math.abs(v));
        }
      };
      connect.call(this, tap);
      connect.call(tap, target);   // pulled by the speakers; it passes on nothing
    }
    return result;
  };
};

let server, browser;
before(async () => { server = await web.serve(); browser = await web.launch(); });
after(async () => { await browser.close(); server.close(); });

async function waitFor(game, what, check, frames = 600) {
  for (let i = 0; i < frames; i += 10) {
    if (await check()) return;
    await game.advance(10);
  }
  assert.fail(`${what} did not happen within ${frames} frames`);
}

async function soundLevel(game, ms = 1500) {
  // What was still on its way out before the look does not count.
  await game.page.waitForTimeout(300);
  await game.page.evaluate(() => { window.__heard = 0; });
  await game.page.waitForTimeout(ms);
  return game.page.evaluate(() => window.__heard);
}

async function galleryShot(game) {
  await game.play(`wait 2.5\ntap ${FAVORITES_BUTTON.join(' ')}\nwait 1.5\n`);
  assert.strictEqual((await game.lines('scene')).pop(), 'FavoriteLayer');
  return game.shot();
}

test('a finger resting on the screen does not stop another from dragging on a station', { timeout: 600000 }, async () => {
  const game = await web.open(browser, server, web.PLAIN);
  await game.play(TO_THE_MIXING);
  assert.strictEqual((await game.lines('scene')).pop(), 'MakeMeat');
  // A palm rests low on the left while the other hand pours the soy sauce on the plate.
  await game.play(`fdown 1 60 60\nwait 0.3\n`);
  await game.play(`fdown 0 ${SOY.join(' ')}\n`);
  for (let i = 1; i <= 24; i++) {
    const t = i / 24;
    await game.play(`fmove 0 ${SOY[0] + (PLATE[0] - SOY[0]) * t} ${SOY[1] + (PLATE[1] - SOY[1]) * t}\n`);
  }
  await game.play(`fup 0 ${PLATE.join(' ')}\nwait 1\nfup 1 60 60\nwait 0.5\n`);
  const sounds = await game.lines('sound');
  assert.strictEqual(sounds.filter((s) => s === 'sound/addIngredient.mp3').length, 1, sounds.join(', '));
  assert.deepStrictEqual(game.errors, []);
  await game.close();
});

test('a favorite kept just before a reload is in the gallery after it', { timeout: 900000 }, async () => {
  const empty = await web.open(browser, server, web.PLAIN);
  const noFavorites = await galleryShot(empty);
  await empty.close();

  const game = await web.open(browser, server, web.PLAIN);
  await game.play(TO_THE_PRESENTATION + `tap ${FAVORITE.join(' ')}\n`);
  await waitFor(game, 'the favorites notice', async () => (await game.lines('dialog')).includes(ADDED));
  await game.reload();   // at once: the photo and the index must already be on their way
  const gallery = await galleryShot(game);
  const diff = web.compare(gallery, noFavorites);
  assert.ok(diff.offShare > 0.05, `the gallery shows no photo (${(diff.offShare * 100).toFixed(1)}% differs from an empty one)`);
  assert.deepStrictEqual(game.errors, []);
  await game.close();
});

test('a lost drawing context comes back with the same pixels', { timeout: 600000 }, async () => {
  const game = await web.open(browser, server, web.PLAIN);
  await game.play(TO_THE_FLAME);
  const before = await game.shot();
  await game.play('context-lost\n');
  assert.strictEqual(await game.page.evaluate(() => window.picnic.contextLost), false);
  const again = await game.shot();
  const diff = web.compare(before, again);
  assert.ok(diff.offShare < 0.01, `${(diff.offShare * 100).toFixed(2)}% of the frame changed`);
  assert.deepStrictEqual(game.errors, []);
  await game.close();
});

test('a hidden page stops the sizzle and its frames; shown again, both come back', { timeout: 600000 }, async () => {
  const game = await web.open(browser, server, web.PLAIN, { init: EARS });
  await game.play(TO_THE_FLAME);
  assert.ok(await soundLevel(game) > 0.01, 'the frying sizzles');
  const sizzles = (await game.lines('sound')).filter((s) => s === 'sound/fry.m4a').length;
  await game.play('background\n');
  const frames = await game.frames();
  assert.ok(await soundLevel(game) < 0.001, 'silence while hidden');
  assert.strictEqual(await game.frames(), frames, 'no frame is drawn while hidden');
  assert.strictEqual(await game.page.evaluate(() => window.picnic.paused), true);
  await game.play('foreground\nwait 0.5\n');
  assert.ok(await game.frames() > frames);
  const after = (await game.lines('sound')).filter((s) => s === 'sound/fry.m4a').length;
  assert.strictEqual(after, sizzles + 1, 'the sizzle starts again');
  assert.ok(await soundLevel(game) > 0.01, 'and is heard');
  // The sizzle is AAC on the desktop, converted when packed here: the mixer read it.
  assert.deepStrictEqual(game.console.filter((l) => /cannot play/.test(l)), []);
  assert.deepStrictEqual(game.errors, []);
  await game.close();
});

test('no sound before the first touch, sound after it', { timeout: 600000 }, async () => {
  const game = await web.open(browser, server, web.PLAIN, { init: EARS });
  await game.play('wait 3\n');
  assert.ok((await game.lines('music')).length > 0, 'the music has started');
  assert.strictEqual(await soundLevel(game), 0);
  await game.play('tap 512 40\nwait 0.5\n');
  assert.ok(await soundLevel(game) > 0.01, 'the music is heard');
  assert.deepStrictEqual(game.errors, []);
  await game.close();
});

test('a second visit with the network cut plays from the offline copy', { timeout: 600000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true });
  const game = await web.open(browser, server, web.PLAIN, { context });
  await game.page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await game.reload();
  assert.strictEqual(await game.page.evaluate(() => window.picnic.started), true);
  await game.play('wait 3\n');
  assert.deepStrictEqual((await game.lines('scene')).slice(0, 2), ['LoadingPage', 'MainMenu']);
  assert.deepStrictEqual(game.errors, []);
  await game.close();
});

test('a full storage gives the failure notice and keeps no half favorite', { timeout: 900000 }, async () => {
  const full = () => { navigator.storage.estimate = () => Promise.resolve({ quota: 100 * 1024, usage: 99 * 1024 }); };
  const game = await web.open(browser, server, web.PLAIN, { init: full });
  await game.play(TO_THE_PRESENTATION + `tap ${FAVORITE.join(' ')}\n`);
  await waitFor(game, 'the failure notice', async () => (await game.lines('dialog')).includes(NOT_SAVED));
  assert.ok(!(await game.lines('dialog')).includes(ADDED));
  assert.deepStrictEqual(game.errors, []);
  await game.close();
});

test('a storage that refuses writes is told in the page and loses nothing kept before', { timeout: 900000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true });
  // The refusal is switched on by the test, for the second favorite only.
  await context.addInitScript(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (localStorage.getItem('refuse') === 'yes') throw new DOMException('the test refuses', 'QuotaExceededError');
      return put.apply(this, args);
    };
  });
  const game = await web.open(browser, server, web.PLAIN, { context });
  await game.play(TO_THE_PRESENTATION + `tap ${FAVORITE.join(' ')}\n`);
  await waitFor(game, 'the favorites notice', async () => (await game.lines('dialog')).includes(ADDED));
  assert.strictEqual(await game.page.evaluate(() => window.picnic.kept()), true);
  const oneFavorite = await (async () => { await game.reload(); return galleryShot(game); })();

  await game.page.evaluate(() => localStorage.setItem('refuse', 'yes'));
  await game.reload();
  await game.play(TO_THE_PRESENTATION + `tap ${FAVORITE.join(' ')}\n`);
  await waitFor(game, 'the refusal', async () => game.page.evaluate(() => window.picnic.storageRefused));
  assert.strictEqual(await game.page.isVisible('#picnic-dialog'), true);
  assert.match(await game.page.textContent('#picnic-dialog-text'), /could not be kept/);
  assert.strictEqual(game.errors.length, 1, game.errors.join('\n'));

  await game.page.evaluate(() => localStorage.removeItem('refuse'));
  await game.reload();
  const afterRefusal = await galleryShot(game);
  const diff = web.compare(afterRefusal, oneFavorite);
  assert.ok(diff.offShare < 0.01, 'the gallery shows the favorite kept before, as before');
  await game.close();
});

test('a damaged download, a context that never comes back: a clear message, no hang', { timeout: 600000 }, async () => {
  const damaged = await web.serve(web.SITE, (name) => {
    if (name !== 'assets.pack') return undefined;
    const bytes = require('fs').readFileSync(require('path').join(web.SITE, name));
    bytes[bytes.length >> 1] ^= 0xff;
    return bytes;
  });
  const broken = await web.open(browser, damaged, web.PLAIN);
  assert.strictEqual(await broken.page.evaluate(() => window.picnic.failed), true);
  assert.match(await broken.page.textContent('#picnic-message-text'), /damaged/);
  assert.strictEqual(broken.errors.length, 1, broken.errors.join('\n'));
  await broken.close();
  damaged.close();

  const game = await web.open(browser, server, web.PLAIN);
  await game.play('wait 2\n');
  await game.loseContext(false);
  await game.page.waitForSelector('#picnic-message:not([hidden])', { timeout: 20000 });
  assert.match(await game.page.textContent('#picnic-message-text'), /lost/);
  assert.strictEqual(game.errors.length, 1, game.errors.join('\n'));
  await game.close();
});

test('Escape and the browser\'s back button are the back key, and the page stays', { timeout: 600000 }, async () => {
  const QUIT = 'Are you sure you want to quit the game?';
  for (const press of [(game) => game.page.keyboard.press('Escape'), (game) => game.page.goBack()]) {
    const game = await web.open(browser, server, web.PLAIN);
    const url = game.page.url();
    await game.play('wait 3\n');
    await press(game);
    await game.advance(2);
    assert.deepStrictEqual(await game.lines('dialog'), [QUIT]);
    assert.strictEqual(game.page.url(), url);
    assert.strictEqual(await game.page.evaluate(() => window.picnic.started), true, 'the same page plays on');
    assert.deepStrictEqual(game.errors, []);
    await game.close();
  }
});

test('a page held upright asks to turn the device and starts the game once it is sideways', { timeout: 600000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true });
  const page = await context.newPage();
  await page.goto(server.url + '?drive');
  await page.waitForSelector('#picnic-turn:not([hidden])', { timeout: 60000 });
  assert.strictEqual(await page.evaluate(() => window.picnic.started), false);
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction(() => window.picnic.started, null, { timeout: 60000 });
  assert.strictEqual(await page.isVisible('#picnic-turn'), false);
  await page.evaluate(() => window.picnic.advance(120));
  assert.ok((await page.evaluate(() => window.picnic.trace)).includes('scene MainMenu'));
  await context.close();
});

test('the share sheet in the page: the album photo and the e-mail picture come as downloads', { timeout: 900000 }, async () => {
  const SHARE = [764, 708];
  const SAVED = 'Your image was saved to your Camera Roll!';
  const game = await web.open(browser, server, web.PLAIN);
  await game.play(TO_THE_PRESENTATION);
  const sheetAnswer = async (answer) => {
    await game.play(`tap ${SHARE.join(' ')}\nwait 0.2\n`);
    assert.strictEqual(await game.page.isVisible('#picnic-sheet'), true);
    const download = game.page.waitForEvent('download', { timeout: 120000 });
    await game.page.click(`#picnic-sheet button[data-answer="${answer}"]`);
    for (let i = 0; i < 40; i++) await game.advance(5);   // the sheet's wait and the photo's write
    return download;
  };
  const album = await sheetAnswer(2);
  // The game names album photos by its 32-bit millisecond clock, which may read negative.
  assert.match(album.suggestedFilename(), /^-?\d+\.jpg$/);
  assert.strictEqual(await game.page.textContent('#picnic-dialog-text'), SAVED);
  await game.page.click('#picnic-dialog-ok');
  const mail = await sheetAnswer(1);
  assert.strictEqual(mail.suggestedFilename(), 'picnic.png');
  const link = await game.page.getAttribute('#picnic-dialog-link a', 'href');
  assert.match(link, /^mailto:\?subject=I%20just%20made%20this%20picnic%20food/);
  const hosts = await game.lines('host');
  assert.ok(hosts.some((h) => h.startsWith('sendEmailAndFilePic ')), hosts.join('\n'));
  assert.deepStrictEqual(game.errors, []);
  await game.close();
});

test('a new version replaces the offline copy whole, and a half-updated server changes nothing', { timeout: 600000 }, async () => {
  const fs = require('fs'), path = require('path'), crypto = require('crypto');
  const digest = (data) => crypto.createHash('sha256').update(data).digest('hex');
  const worker = fs.readFileSync(path.join(web.SITE, 'sw.js'), 'utf8');
  const files = JSON.parse(/const FILES = (\{[\s\S]*?\});/.exec(worker)[1]);
  const css = Buffer.concat([fs.readFileSync(path.join(web.SITE, 'host.css')), Buffer.from('\n/* the next version */\n')]);
  const version = (name, list) => worker.replace(/const VERSION = '[^']*';/, `const VERSION = '${name}';`)
    .replace(/const FILES = \{[\s\S]*?\};/, `const FILES = ${JSON.stringify(list)};`);
  let served = {};   // name -> bytes in place of the built file
  const updating = await web.serve(web.SITE, (name) => served[name]);
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true });
  const game = await web.open(browser, updating, web.PLAIN, { context });
  const kept = () => game.page.evaluate(async () => {
    const r = await navigator.serviceWorker.ready;
    await r.update().catch(() => {});
    while (r.installing) await new Promise((k) => setTimeout(k, 50));
    return { caches: (await caches.keys()).sort(), waiting: !!r.waiting };
  });
  const first = (await kept()).caches;
  assert.strictEqual(first.length, 1);

  // The new worker is on the server, its host.css not yet: it is refused, the old copy stays.
  served = { 'sw.js': Buffer.from(version('half', { ...files, 'host.css': digest(css) })) };
  await game.reload();
  assert.deepStrictEqual(await kept(), { caches: first, waiting: false });

  // The whole new version: kept beside the old, it takes over at the next start, alone.
  served = { 'sw.js': Buffer.from(version('next', { ...files, 'host.css': digest(css) })), 'host.css': css };
  await game.reload();
  assert.deepStrictEqual(await kept(), { caches: [...first, 'picnic-next'].sort(), waiting: true });
  await game.reload();
  // Activated, the new version drops the old one.
  await game.page.waitForFunction(async () => (await caches.keys()).join() === 'picnic-next', null,
                                  { timeout: 30000, polling: 100 });
  assert.match(await game.page.evaluate(() => fetch('host.css').then((r) => r.text())), /the next version/);
  assert.strictEqual(await game.page.evaluate(() => window.picnic.started), true);
  assert.deepStrictEqual(game.errors, []);
  await game.close();
  updating.close();
});
