// Keepsakes in the session.browser: a favorite across a reload, a full or refusing storage, the share sheet's downloads.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const web = require('./lib');
const { PLATE, SOY, FAVORITE, FAVORITES_BUTTON, ADDED, NOT_SAVED, TO_THE_MIXING, TO_THE_FLAME, TO_THE_PRESENTATION, EARS, waitFor, soundLevel, galleryShot, useBrowser, session } = require('./page');

useBrowser();

test('a favorite kept just before a reload is in the gallery after it', { timeout: 900000 }, async () => {
  const empty = await web.open(session.browser, session.server, web.PLAIN);
  const noFavorites = await galleryShot(empty);
  await empty.close();

  const game = await web.open(session.browser, session.server, web.PLAIN);
  await game.play(TO_THE_PRESENTATION + `tap ${FAVORITE.join(' ')}\n`);
  await waitFor(game, 'the favorites notice', async () => (await game.lines('dialog')).includes(ADDED));
  await game.reload();   // at once: the photo and the index must already be on their way
  const gallery = await galleryShot(game);
  const diff = web.compare(gallery, noFavorites);
  assert.ok(diff.offShare > 0.05, `the gallery shows no photo (${(diff.offShare * 100).toFixed(1)}% differs from an empty one)`);
  assert.deepStrictEqual(game.errors, []);
  await game.close();
});

test('a full storage gives the failure notice and keeps no half favorite', { timeout: 900000 }, async () => {
  const full = () => { navigator.storage.estimate = () => Promise.resolve({ quota: 100 * 1024, usage: 99 * 1024 }); };
  const game = await web.open(session.browser, session.server, web.PLAIN, { init: full });
  await game.play(TO_THE_PRESENTATION + `tap ${FAVORITE.join(' ')}\n`);
  await waitFor(game, 'the failure notice', async () => (await game.lines('dialog')).includes(NOT_SAVED));
  assert.ok(!(await game.lines('dialog')).includes(ADDED));
  assert.deepStrictEqual(game.errors, []);
  await game.close();
});

test('a storage that refuses writes is told in the page and loses nothing kept before', { timeout: 900000 }, async () => {
  const context = await session.browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true });
  // The refusal is switched on by the test, for the second favorite only.
  await context.addInitScript(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (localStorage.getItem('refuse') === 'yes') throw new DOMException('the test refuses', 'QuotaExceededError');
      return put.apply(this, args);
    };
  });
  const game = await web.open(session.browser, session.server, web.PLAIN, { context });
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

test('the share sheet in the page: the album photo and the e-mail picture come as downloads', { timeout: 900000 }, async () => {
  const SHARE = [764, 708];
  const SAVED = 'Your image was saved to your Camera Roll!';
  const game = await web.open(session.browser, session.server, web.PLAIN);
  await game.play(TO_THE_PRESENTATION);
  // The e-mail leaves the game: a grown-up answers the gate first, holding the right sum.
  // Its answers stand 190 apart, 249 up, about the middle of the 1024 x 768 page.
  const answerTheGate = async () => {
    for (let i = 0; i < 12; i++) await game.advance(5);   // the sheet's answer, then the gate pops in
    const asked = await game.lines('gate');
    assert.ok(asked.length > 0, 'the gate opened before the e-mail');
    const [a, b, ...answers] = asked[asked.length - 1].split(' ').map(Number);
    const x = 512 + (answers.indexOf(a + b) - 1) * 190;
    await game.play(`down ${x} 249\nwait 1.2\nup ${x} 249\n`);
  };
  const sheetAnswer = async (answer, gate) => {
    await game.play(`tap ${SHARE.join(' ')}\nwait 0.2\n`);
    assert.strictEqual(await game.page.isVisible('#picnic-sheet'), true);
    const download = game.page.waitForEvent('download', { timeout: 120000 });
    await game.page.click(`#picnic-sheet button[data-answer="${answer}"]`);
    if (gate) await answerTheGate();
    for (let i = 0; i < 40; i++) await game.advance(5);   // the sheet's wait and the photo's write
    return download;
  };
  const album = await sheetAnswer(2);
  // The game names album photos by its 32-bit millisecond clock, which may read negative.
  assert.match(album.suggestedFilename(), /^-?\d+\.jpg$/);
  assert.strictEqual(await game.page.textContent('#picnic-dialog-text'), SAVED);
  await game.page.click('#picnic-dialog-ok');
  const mail = await sheetAnswer(1, true);
  assert.strictEqual(mail.suggestedFilename(), 'picnic.png');
  const link = await game.page.getAttribute('#picnic-dialog-link a', 'href');
  assert.match(link, /^mailto:\?subject=I%20just%20made%20this%20picnic%20food/);
  const hosts = await game.lines('host');
  assert.ok(hosts.some((h) => h.startsWith('sendEmailAndFilePic ')), hosts.join('\n'));
  assert.deepStrictEqual(game.errors, []);
  await game.close();
});
