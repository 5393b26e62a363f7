// The served site as host/web/pack.py makes it: every file of the assets in exactly one pack (the
// pictures with a 2x twin in the design-size set's pack, the twins in the 2x set's, everything
// else in the common one), each packed file matching its index, and each picture, however it was
// recompressed, the same pixels as its source and no larger.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const web = require('./lib');

const ASSETS = path.join(web.ROOT, 'assets');

function assetFiles(dir = ASSETS, prefix = '') {
  const found = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    if (entry.isDirectory()) found.push(...assetFiles(path.join(dir, entry.name), prefix + entry.name + '/'));
    else found.push(prefix + entry.name);
  }
  return found;
}

test('the packs split the assets by picture set, and every packed picture shows its source\'s pixels', () => {
  const packs = JSON.parse(fs.readFileSync(path.join(web.SITE, 'assets.json'), 'utf8')).packs;
  assert.deepStrictEqual(Object.keys(packs).sort(), ['1', '2', 'common']);
  const sources = assetFiles();
  const known = new Set(sources);
  const where = new Map();   // path -> pack key
  const packed = new Map();  // path -> bytes
  for (const [key, entry] of Object.entries(packs)) {
    const pack = fs.readFileSync(path.join(web.SITE, entry.pack));
    assert.strictEqual(pack.length, entry.size, entry.pack);
    for (const file of entry.files) {
      assert.ok(!where.has(file.path), `${file.path} is in two packs`);
      const bytes = pack.subarray(file.offset, file.offset + file.size);
      assert.strictEqual(zlib.crc32(bytes), file.crc32, file.path);
      where.set(file.path, key);
      packed.set(file.path, bytes);
    }
  }
  // An AAC sound is packed as its converted copy only: the page reads nothing else of it.
  const aac = (rel) => /\.(m4a|aac|mp4)$/i.test(rel);
  for (const rel of sources) {
    const expected = rel.startsWith('2x/') ? '2' : known.has('2x/' + rel) ? '1' : 'common';
    if (aac(rel)) {
      assert.ok(!where.has(rel), `${rel} packed beside its copy`);
      assert.strictEqual(where.get(rel + '.wav'), expected, rel + '.wav');
    } else {
      assert.strictEqual(where.get(rel), expected, rel);
    }
  }
  // Besides the assets, only their converted sounds.
  for (const rel of where.keys()) assert.ok(known.has(rel) || (rel.endsWith('.wav') && aac(rel.slice(0, -4)) && known.has(rel.slice(0, -4))), rel);

  const pictures = sources.filter((rel) => /\.(png|jpg)$/i.test(rel));
  let before = 0, after = 0;
  const dir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'picnic-site-'));
  try {
    const list = pictures.map((rel, i) => {
      const copy = path.join(dir, i + path.extname(rel));
      fs.writeFileSync(copy, packed.get(rel));
      const source = fs.readFileSync(path.join(ASSETS, rel));
      assert.ok(packed.get(rel).length <= source.length, `${rel} packed larger than its source`);
      before += source.length; after += packed.get(rel).length;
      return [path.join(ASSETS, rel), copy];
    });
    fs.writeFileSync(path.join(dir, 'list.json'), JSON.stringify(list));
    // Debian's python with PIL (scripts/setup.sh): each pair decoded, modes and pixels compared.
    const differ = childProcess.execFileSync('/usr/bin/python3', ['-c', `
import json, sys
from PIL import Image
for a, b in json.load(open(sys.argv[1])):
    x, y = Image.open(a), Image.open(b)
    if x.size != y.size or x.mode != y.mode or x.tobytes() != y.tobytes():
        print(a)
`, path.join(dir, 'list.json')], { encoding: 'utf8' });
    assert.strictEqual(differ, '', 'packed pictures that differ from their source:\n' + differ);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  console.log(`${pictures.length} pictures: ${(before / 1e6).toFixed(2)} MB as drawn, ${(after / 1e6).toFixed(2)} MB packed`);
});
