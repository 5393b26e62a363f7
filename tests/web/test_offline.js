// The offline copy: a second visit with no network, and how a new version replaces the old one.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const web = require('./lib');
const { PLATE, SOY, FAVORITE, FAVORITES_BUTTON, ADDED, NOT_SAVED, TO_THE_MIXING, TO_THE_FLAME, TO_THE_PRESENTATION, EARS, waitFor, soundLevel, galleryShot, useBrowser, session } = require('./page');

useBrowser();

// What the offline copy holds, and what the page last loaded (from it or from the network).
const keptFiles = (game) => game.page.evaluate(async () => {
  const [name] = await caches.keys();
  const cache = await caches.open(name);
  return (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
});
const loadedPacks = (game) => game.page.evaluate(() => performance.getEntriesByType('resource')
  .map((e) => new URL(e.name).pathname.slice(1)).filter((n) => n.endsWith('.pack')).sort());

test('a second visit with the network cut plays from the offline copy, which keeps the set this screen draws', { timeout: 600000 }, async () => {
  const context = await session.browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true });
  const game = await web.open(session.browser, session.server, web.PLAIN, { context });
  assert.deepStrictEqual(await loadedPacks(game), ['assets-1x.pack', 'assets-common.pack']);
  assert.strictEqual(await game.page.evaluate(() => window.picnic.offline), true);
  let kept = await keptFiles(game);
  assert.ok(kept.includes('assets-common.pack') && kept.includes('assets-1x.pack'), kept.join(' '));
  assert.ok(!kept.includes('assets-2x.pack'), 'the offline copy holds a set this screen does not draw');
  await context.setOffline(true);
  await game.reload();
  assert.strictEqual(await game.page.evaluate(() => window.picnic.started), true);
  await game.play('wait 3\n');
  assert.deepStrictEqual((await game.lines('scene')).slice(0, 2), ['LoadingPage', 'MainMenu']);

  // A bigger screen (two pixels a point) draws the 2x set: fetched when it is first needed and
  // kept beside the other, so it too plays with no network.
  await context.setOffline(false);
  await game.page.setViewportSize({ width: 2048, height: 1536 });
  await game.reload();
  assert.deepStrictEqual([game.size.width, game.size.height], [2048, 1536]);
  assert.deepStrictEqual(await loadedPacks(game), ['assets-2x.pack', 'assets-common.pack']);
  assert.strictEqual(await game.page.evaluate(() => window.picnic.offline), true);
  kept = await keptFiles(game);
  assert.ok(kept.includes('assets-1x.pack') && kept.includes('assets-2x.pack'), kept.join(' '));
  await context.setOffline(true);
  await game.reload();
  assert.strictEqual(await game.page.evaluate(() => window.picnic.started), true);
  await game.play('wait 3\n');
  assert.deepStrictEqual((await game.lines('scene')).slice(0, 2), ['LoadingPage', 'MainMenu']);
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
  const context = await session.browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true });
  const game = await web.open(session.browser, updating, web.PLAIN, { context });
  const kept = () => game.page.evaluate(async () => {
    const r = await navigator.serviceWorker.ready;
    await r.update().catch(() => {});
    while (r.installing) await new Promise((k) => setTimeout(k, 50));
    return { caches: (await caches.keys()).sort(), waiting: !!r.waiting };
  });
  const first = (await kept()).caches;
  assert.strictEqual(first.length, 1);

  // The new worker is on the session.server, its host.css not yet: it is refused, the old copy stays.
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
  // The page is the new version's, its files from the new copy: the network has the old ones.
  served = {};
  // Claiming the page is asynchronous: once the new worker answers its fetches, they come from
  // the new copy, whatever the network serves.
  await game.page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller || r.active !== navigator.serviceWorker.controller) return false;
    return /the next version/.test(await fetch('host.css', { cache: 'no-store' }).then((x) => x.text()));
  }, null, { timeout: 30000, polling: 250 });
  assert.strictEqual(await game.page.evaluate(() => window.picnic.started), true);
  assert.deepStrictEqual(game.errors, []);
  await game.close();
  updating.close();
});
