// The page's life: a lost drawing context, a hidden page, sound held until the first touch.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const web = require('./lib');
const { PLATE, SOY, FAVORITE, FAVORITES_BUTTON, ADDED, NOT_SAVED, TO_THE_MIXING, TO_THE_FLAME, TO_THE_PRESENTATION, EARS, waitFor, soundLevel, galleryShot, useBrowser, session } = require('./page');

useBrowser();

test('a lost drawing context comes back with the same pixels', { timeout: 600000 }, async () => {
  const game = await web.open(session.browser, session.server, web.PLAIN);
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
  const game = await web.open(session.browser, session.server, web.PLAIN, { init: EARS });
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
  const game = await web.open(session.browser, session.server, web.PLAIN, { init: EARS });
  await game.play('wait 3\n');
  assert.ok((await game.lines('music')).length > 0, 'the music has started');
  assert.strictEqual(await soundLevel(game), 0);
  await game.play('tap 512 40\nwait 0.5\n');
  assert.ok(await soundLevel(game) > 0.01, 'the music is heard');
  assert.deepStrictEqual(game.errors, []);
  await game.close();
});
