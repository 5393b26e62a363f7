// What the page says when its download or its drawing context fails.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const web = require('./lib');
const { PLATE, SOY, FAVORITE, FAVORITES_BUTTON, ADDED, NOT_SAVED, TO_THE_MIXING, TO_THE_FLAME, TO_THE_PRESENTATION, EARS, waitFor, soundLevel, galleryShot, useBrowser, session } = require('./page');

useBrowser();

test('a damaged download, a context that never comes back: a clear message, no hang', { timeout: 600000 }, async () => {
  // The pack every page needs, and the picture set this page draws.
  for (const pack of ['assets-common.pack', 'assets-1x.pack']) {
    const damaged = await web.serve(web.SITE, (name) => {
      if (name !== pack) return undefined;
      const bytes = require('fs').readFileSync(require('path').join(web.SITE, name));
      bytes[bytes.length >> 1] ^= 0xff;
      return bytes;
    });
    const broken = await web.open(session.browser, damaged, web.PLAIN);
    assert.strictEqual(await broken.page.evaluate(() => window.picnic.failed), true, pack);
    assert.match(await broken.page.textContent('#picnic-message-text'), new RegExp(pack.replace('.', '\\.') + ' is damaged'));
    assert.strictEqual(broken.errors.length, 1, broken.errors.join('\n'));
    await broken.close();
    damaged.close();
  }

  const game = await web.open(session.browser, session.server, web.PLAIN);
  await game.play('wait 2\n');
  await game.loseContext(false);
  await game.page.waitForSelector('#picnic-message:not([hidden])', { timeout: 20000 });
  assert.match(await game.page.textContent('#picnic-message-text'), /lost/);
  assert.strictEqual(game.errors.length, 1, game.errors.join('\n'));
  await game.close();
});
