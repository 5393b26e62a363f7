// Fingers and keys in the page: two fingers at once on a station, the back key from Escape and from the session.browser's back button, and a page held upright.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const web = require('./lib');
const { PLATE, SOY, FAVORITE, FAVORITES_BUTTON, ADDED, NOT_SAVED, TO_THE_MIXING, TO_THE_FLAME, TO_THE_PRESENTATION, EARS, waitFor, soundLevel, galleryShot, useBrowser, session } = require('./page');

useBrowser();

test('a finger resting on the screen does not stop another from dragging on a station', { timeout: 600000 }, async () => {
  const game = await web.open(session.browser, session.server, web.PLAIN);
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

test('Escape and the session.browser\'s back button are the back key, and the page stays', { timeout: 600000 }, async () => {
  const QUIT = 'Are you sure you want to quit the game?';
  for (const press of [(game) => game.page.keyboard.press('Escape'), (game) => game.page.goBack()]) {
    const game = await web.open(session.browser, session.server, web.PLAIN);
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
  const context = await session.browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true });
  const page = await context.newPage();
  await page.goto(session.server.url + '?drive');
  await page.waitForSelector('#picnic-turn:not([hidden])', { timeout: 60000 });
  assert.strictEqual(await page.evaluate(() => window.picnic.started), false);
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction(() => window.picnic.started, null, { timeout: 60000 });
  assert.strictEqual(await page.isVisible('#picnic-turn'), false);
  await page.evaluate(() => window.picnic.advance(120));
  assert.ok((await page.evaluate(() => window.picnic.trace)).includes('scene MainMenu'));
  await context.close();
});
