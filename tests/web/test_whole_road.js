// The whole road in the browser, as tests/e2e/test_whole_road.py plays it on the desktop: the
// same script, touches as real pointer events, frames one by one at 1/60 s, on a phone
// (844x390 CSS pixels, ratio 3) and a tablet (1024x768, ratio 2). Every scene comes in the
// road's order, every shot matches the desktop runner's shot of the same moment at the same
// size, and the console holds no error.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const path = require('path');
const web = require('./lib');

// Software rasterisers differ in the last bits of filtering and edges: a pixel counts as off
// when a channel differs by more than 48 of 255, and at most 1.5% of a shot may be off.
const kOffThreshold = 48;
const kMostOff = 0.015;
const kMostMeanDifference = 4;
const ROAD = web.script('road-scenes', 0, 0).trim().split('\n');

// PICNIC_WEB_DEVICE=phone|tablet plays one of them (CTest runs the two side by side).
const only = process.env.PICNIC_WEB_DEVICE;
for (const device of [web.PHONE, web.TABLET].filter((d) => !only || d.name === only)) {
  test(`the whole road on a ${device.name} matches the desktop`, { timeout: 3600000 }, async () => {
    const server = await web.serve();
    const browser = await web.launch();
    try {
      const width = device.width * device.ratio, height = device.height * device.ratio;
      const road = web.script('road', width, height);
      const desktop = web.desktopRun('road-' + device.name, road, width, height);
      const game = await web.open(browser, server, device);
      assert.deepStrictEqual([game.size.width, game.size.height], [width, height]);
      const shots = new Map();
      const outDir = path.join(web.OUT, 'browser-road-' + device.name);
      await game.play(road, async (name, shot) => {
        shots.set(name, shot);
        web.writePng(path.join(outDir, name), shot);
      });
      const scenes = (await game.lines('scene')).filter((s) => s !== 'LoadingPage' && s !== 'WelcomeLayer');
      assert.deepStrictEqual(scenes, ROAD);
      const { dir, trace } = await desktop;
      const desktopScenes = trace.filter((l) => l.startsWith('scene ')).map((l) => l.slice(6))
        .filter((s) => s !== 'LoadingPage' && s !== 'WelcomeLayer');
      assert.deepStrictEqual(scenes, desktopScenes);
      assert.ok(shots.size >= 20, `${shots.size} shots`);
      const report = [];
      for (const [name, shot] of shots) {
        const diff = web.compare(shot, web.readPng(path.join(dir, name)), kOffThreshold);
        report.push(`${name} off=${(diff.offShare * 100).toFixed(2)}% mean=${diff.meanDifference.toFixed(2)}`);
        assert.ok(diff.offShare <= kMostOff && diff.meanDifference <= kMostMeanDifference,
                  `${name} differs from the desktop's: ${report[report.length - 1]} (${outDir})`);
      }
      console.log(`${device.name}: ${shots.size} shots match; the worst: ` +
                  report.sort((a, b) => parseFloat(b.split('mean=')[1]) - parseFloat(a.split('mean=')[1])).slice(0, 3).join(', '));
      assert.deepStrictEqual(game.errors, []);
      await game.close();
    } finally {
      await browser.close();
      server.close();
    }
  });
}
