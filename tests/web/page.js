// What the page tests share (test_fingers_and_keys, test_keepsakes, test_life, test_offline,
// test_failures): the points and texts they use, the scripts that bring the game to a scene,
// a tap on the sound, and one server and browser per file. On a plain 1024x768 page (ratio 1),
// where design points are pixels.
'use strict';
const { before, after } = require('node:test');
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

const session = {};
/** One server and one browser for the calling test file. */
function useBrowser() {
  before(async () => { session.server = await web.serve(); session.browser = await web.launch(); });
  after(async () => { await session.browser.close(); session.server.close(); });
}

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


module.exports = { PLATE, SOY, FAVORITE, FAVORITES_BUTTON, ADDED, NOT_SAVED, TO_THE_MIXING, TO_THE_FLAME, TO_THE_PRESENTATION, EARS, waitFor, soundLevel, galleryShot, useBrowser, session };
