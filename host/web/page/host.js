// The web host: plays the device host's part for the game compiled to WebAssembly (picnic.js,
// picnic.wasm; its entry points in host/web/native/WebMain.cpp).
//
// - Frames come from the browser's animation frames; the canvas is the window's CSS size times
//   the device pixel ratio, capped at kMostPixels, and refitted on resize (Host::resize).
//   The game plays in landscape; a portrait page shows a picture asking to turn the device.
// - Pointer events are fingers with ids of their own (the mouse is finger 0); back is Escape,
//   Backspace or the browser's back button (a history entry of our own, so the page stays);
//   a hidden page goes to the background, a shown one returns.
// - A lost WebGL context goes through the engine's restart when it comes back; one that does not
//   come back within kContextWaitMs is a failure.
// - Sound (SDL's Web Audio) is held until the first touch or key, as browsers require.
// - The writable folder (/data) is kept in IndexedDB: every change the engine reports is
//   written through in one transaction at the end of the frame; a storage that refuses leaves
//   what it kept as it was, and the player is told.
// - Device services: mail with a picture through the Web Share API, else the picture downloaded
//   and a mail link; the album as a download; alerts and the action sheet in the page; store
//   pages in a new tab; the news panel as nothing.
// - Failures (a damaged download, no WebGL, a lost context, a refused storage) are shown in the
//   page and written to the console as errors; the engine's own lines are information.
//
// For tests, `?drive` runs frames only when asked (window.picnic.advance(n)), each exactly
// 1/60 s of game time, like the desktop runner's --headless: back to back, not one per animation
// frame, in slices that leave the page its events between them; `?trace` keeps the trace lines.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const driven = params.has('drive');
  const tracing = driven || params.has('trace');
  const kMostPixels = 2048 * 1536;
  const kContextWaitMs = 5000;
  const kFrameSeconds = 1 / 60;
  // A driven page's frames run this long at most before the page's other work gets its turn.
  const kDrivenSliceMs = 50;
  const kDataDir = '/data';
  const kAssetsDir = '/assets';
  const kStorageMargin = 256 * 1024;
  const kKeyBack = 4, kKeyMenu = 82;
  const Phase = { began: 0, moved: 1, ended: 2, cancelled: 3 };
  // The game's answers to its sheet: 2 saves to the album, 1 sends by e-mail, 0 cancels.
  const kSheetAnswers = [2, 1];

  const el = (id) => document.getElementById(id);
  const canvas = el('picnic-canvas');
  let M = null;                 // the module, once started
  let started = false, failed = false, ended = false;
  let paused = false, hidden = document.visibilityState === 'hidden', portrait = false;
  let contextLost = false, contextTimer = 0;
  let frames = 0, budget = 0, waiters = [];
  let audioUnlocked = false;
  const traceLines = [];
  const stats = params.has('stats') ? [] : null;
  const timing = { firstFrameMs: 0 };
  let offline = Promise.resolve(false);   // whether the offline copy kept this page's set

  // --- failures and notices ------------------------------------------------------------------

  function fail(text, detail) {
    if (failed) return;
    failed = true;
    console.error('picnic: ' + text + (detail ? ' (' + detail + ')' : ''));
    el('picnic-loading').hidden = true;
    el('picnic-message-text').textContent = text;
    el('picnic-message-button').onclick = () => location.reload();
    el('picnic-message').hidden = false;
  }

  function notice(text, link) {
    el('picnic-dialog-text').textContent = text;
    const holder = el('picnic-dialog-link');
    holder.textContent = '';
    if (link) {
      const a = document.createElement('a');
      a.href = link.href;
      a.textContent = link.text;
      a.target = '_blank';
      a.rel = 'noopener';
      holder.appendChild(a);
    }
    el('picnic-dialog-ok').onclick = () => { el('picnic-dialog').hidden = true; };
    el('picnic-dialog').hidden = false;
  }

  window.addEventListener('error', (e) => fail('The game stopped because of an error.', e.message));
  window.addEventListener('unhandledrejection', (e) => fail('The game stopped because of an error.', String(e.reason)));

  // --- the writable folder, kept in IndexedDB -----------------------------------------------

  const store = {
    db: null,
    kept: new Map(),     // path -> crc32 of what IndexedDB holds
    noted: new Set(),    // paths the engine wrote or removed since the last transaction
    queued: false, busy: false, refused: false,
    free: Infinity,      // bytes the browser says it can still keep

    open() {
      return new Promise((resolve) => {
        if (!window.indexedDB) { console.warn('picnic: no IndexedDB; nothing is kept after this visit'); resolve(); return; }
        const request = indexedDB.open('picnic-kitchen', 1);
        request.onupgradeneeded = () => request.result.createObjectStore('files');
        request.onsuccess = () => { this.db = request.result; resolve(); };
        request.onerror = () => { console.error('picnic: IndexedDB cannot be opened; nothing is kept after this visit'); resolve(); };
      });
    },

    // Everything kept, into the module's file system before the game starts.
    load(FS) {
      FS.mkdirTree(kDataDir);
      if (!this.db) return Promise.resolve();
      return new Promise((resolve, reject) => {
        const request = this.db.transaction('files').objectStore('files').openCursor();
        request.onsuccess = () => {
          const cursor = request.result;
          if (!cursor) { resolve(); return; }
          const path = cursor.key, data = cursor.value;
          FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
          FS.writeFile(path, data);
          this.kept.set(path, crc32(data));
          cursor.continue();
        };
        request.onerror = () => reject(request.error);
      });
    },

    estimate() {
      if (!navigator.storage || !navigator.storage.estimate) return;
      navigator.storage.estimate().then((e) => {
        if (e && e.quota > 0) this.free = e.quota - (e.usage || 0);
      }, () => {});
    },

    mayWrite(path, bytes) {
      if (!path.startsWith(kDataDir + '/')) return true;
      return !this.refused && bytes + kStorageMargin <= this.free;
    },

    changed(path) {
      if (!path.startsWith(kDataDir + '/')) return;
      this.noted.add(path);
      this.schedule();
    },

    // After the frame that changed something: its renames and removals come along.
    schedule() {
      if (this.queued) return;
      this.queued = true;
      Promise.resolve().then(() => { this.queued = false; this.sync(); });
    },

    files(FS) {
      const found = new Map();
      const walk = (dir) => {
        for (const name of FS.readdir(dir)) {
          if (name === '.' || name === '..') continue;
          const path = dir + '/' + name;
          const mode = FS.stat(path).mode;
          if (FS.isDir(mode)) walk(path);
          else if (FS.isFile(mode) && !name.endsWith('.tmp')) found.set(path, true);
        }
      };
      walk(kDataDir);
      return found;
    },

    sync() {
      if (!this.db || !M || this.busy) { if (this.busy) this.again = true; return; }
      const FS = M.FS;
      const now = this.files(FS);
      const puts = [], deletes = [];
      for (const path of now.keys()) {
        const data = FS.readFile(path);
        const sum = crc32(data);
        if (this.kept.get(path) !== sum || this.noted.has(path)) puts.push([path, data, sum]);
      }
      for (const path of this.kept.keys()) if (!now.has(path)) deletes.push(path);
      this.noted.clear();
      if (!puts.length && !deletes.length) return;
      this.busy = true;
      const done = (ok, error) => {
        this.busy = false;
        if (ok) {
          for (const [path, , sum] of puts) this.kept.set(path, sum);
          for (const path of deletes) this.kept.delete(path);
          this.refused = false;
        } else {
          // Nothing of this transaction is kept, and nothing kept before is touched.
          for (const [path] of puts) this.noted.add(path);
          if (!this.refused) {
            console.error('picnic: the browser refused to keep the game\'s files (' + error + ')');
            notice('Your pictures could not be kept: this browser\'s storage is full or closed. ' +
                   'What was kept before is safe.');
          }
          this.refused = true;
        }
        this.estimate();
        if (this.again) { this.again = false; this.schedule(); }
      };
      let tx;
      try {
        tx = this.db.transaction('files', 'readwrite');
        const files = tx.objectStore('files');
        for (const [path, data] of puts) files.put(data, path);
        for (const path of deletes) files.delete(path);
        // Sent at once: a page closed right after still has its transaction carried out.
        if (tx.commit) tx.commit();
      } catch (e) {
        if (tx) try { tx.abort(); } catch (ignored) { /* already over */ }
        done(false, e && e.name ? e.name : String(e));
        return;
      }
      tx.oncomplete = () => done(true);
      tx.onabort = () => done(false, tx.error ? tx.error.name : 'aborted');
    },
  };

  // --- assets --------------------------------------------------------------------------------

  const kCrcTable = (() => {
    const t = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      t[n] = c >>> 0;
    }
    return t;
  })();
  function crc32(bytes) {
    let c = 0xffffffff;
    for (let i = 0; i < bytes.length; i++) c = kCrcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  async function download(name, progress) {
    let response;
    try {
      response = await fetch(name);
    } catch (e) {
      throw new Error(name + ' could not be downloaded (' + e.message + ')');
    }
    if (!response.ok) throw new Error(name + ' could not be downloaded (HTTP ' + response.status + ')');
    if (!progress || !response.body) return new Uint8Array(await response.arrayBuffer());
    const total = Number(response.headers.get('content-length')) || 0;
    const reader = response.body.getReader();
    const parts = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received += value.length;
      if (total) progress(received / total);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const part of parts) { bytes.set(part, at); at += part.length; }
    return bytes;
  }

  // The packs (host/web/pack.py): "common" for every page, and one per picture set, named by
  // the set's scale.
  async function loadIndex() {
    return JSON.parse(new TextDecoder().decode(await download('assets.json'))).packs;
  }

  async function loadPack(entry, from, to) {
    const pack = await download(entry.pack, (f) => { el('picnic-progress').value = from + (to - from) * f; });
    if (pack.length !== entry.size) throw new Error(entry.pack + ' is damaged: ' + pack.length + ' bytes of ' + entry.size);
    for (const file of entry.files) {
      const bytes = pack.subarray(file.offset, file.offset + file.size);
      if (bytes.length !== file.size || crc32(bytes) !== file.crc32) {
        throw new Error(entry.pack + ' is damaged: ' + file.path + ' does not match its index');
      }
    }
    return { entry, pack };
  }

  function unpack(FS, { entry, pack }) {
    for (const file of entry.files) {
      const path = kAssetsDir + '/' + file.path;
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, pack.subarray(file.offset, file.offset + file.size));
    }
  }

  // The offline copy keeps the set this page draws: the bytes it has are handed over, so the
  // worker need not download them again. Resolves with whether it was kept.
  function keepForOffline(set) {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return Promise.resolve(false);
    return navigator.serviceWorker.ready.then((registration) => new Promise((resolve) => {
      if (!registration.active) { resolve(false); return; }
      const answer = new MessageChannel();
      answer.port1.onmessage = (e) => {
        if (!e.data.kept) console.warn('picnic: the offline copy did not keep ' + set.entry.pack + ' (' + e.data.error + ')');
        resolve(e.data.kept);
      };
      registration.active.postMessage({ keep: set.entry.pack, bytes: set.pack }, [answer.port2]);
    }));
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error(src + ' could not be downloaded'));
      document.head.appendChild(s);
    });
  }

  // --- the canvas ----------------------------------------------------------------------------

  function surfaceSize() {
    const cssW = window.innerWidth, cssH = window.innerHeight;
    let w = Math.round(cssW * (window.devicePixelRatio || 1));
    let h = Math.round(cssH * (window.devicePixelRatio || 1));
    if (w * h > kMostPixels) {
      const s = Math.sqrt(kMostPixels / (w * h));
      w = Math.floor(w * s);
      h = Math.floor(h * s);
    }
    return [Math.max(1, w), Math.max(1, h)];
  }

  function fitCanvas() {
    const [w, h] = surfaceSize();
    portrait = window.innerHeight > window.innerWidth;
    el('picnic-turn').hidden = !portrait || failed || ended;
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      if (started && !contextLost) M._picnic_resize(w, h);
    }
    updateLife();
  }

  // --- the frame loop and the life cycle ------------------------------------------------------

  function running() { return started && !failed && !ended && !paused && !contextLost; }

  function frame() {
    if (!running()) return;
    requestAnimationFrame(frame);
    drawFrame();
  }

  // Driven frames need no animation frame to wait for: a screen of the browser's own would add
  // its compositing and a vsync to each one.
  let pumping = false;
  const slices = new MessageChannel();   // a task with no timer's minimum delay
  slices.port1.onmessage = () => pump();
  function pump() {
    pumping = false;
    const until = performance.now() + kDrivenSliceMs;
    while (budget > 0 && running() && performance.now() < until) drawFrame();
    if (budget > 0 && running()) nextFrames();
  }
  function nextFrames() {
    if (!driven) { requestAnimationFrame(frame); return; }
    if (pumping) return;
    pumping = true;
    slices.port2.postMessage(0);
  }

  function drawFrame() {
    const t0 = performance.now();
    M._picnic_frame();
    const ms = performance.now() - t0;
    ++frames;
    if (!timing.firstFrameMs) timing.firstFrameMs = performance.now();
    if (stats) stats.push([ms, M.UTF8ToString(M._picnic_stats())]);
    holdSound();
    if (driven) {
      --budget;
      while (waiters.length && waiters[0].frame <= frames) waiters.shift().resolve(frames);
    }
    if (M._picnic_is_ended()) finish();
  }

  // Background when the page is hidden or the device is held upright; foreground otherwise.
  function updateLife() {
    if (!started || failed || ended) return;
    const away = hidden || portrait;
    if (away && !paused) {
      paused = true;
      cancelFingers();
      M._picnic_pause();
      holdSound();
      store.sync();
    } else if (!away && paused) {
      paused = false;
      M._picnic_resume();
      holdSound();
      if (!contextLost) nextFrames();
    }
  }

  function finish() {
    ended = true;
    store.sync();
    el('picnic-message-text').textContent = 'See you soon at the picnic!';
    el('picnic-message-button').onclick = () => location.reload();
    el('picnic-message').hidden = false;
  }

  document.addEventListener('visibilitychange', () => {
    hidden = document.visibilityState === 'hidden';
    updateLife();
  });
  window.addEventListener('pagehide', () => { hidden = true; updateLife(); store.sync(); });
  window.addEventListener('pageshow', (e) => { if (e.persisted) { hidden = document.visibilityState === 'hidden'; updateLife(); } });
  window.addEventListener('resize', fitCanvas);

  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();   // so that the browser gives it back
    contextLost = true;
    cancelFingers();
    clearTimeout(contextTimer);
    contextTimer = setTimeout(() => fail('The game\'s drawing surface was lost and did not come back. Reload the page to play on.',
                                         'no webglcontextrestored within ' + kContextWaitMs + ' ms'), kContextWaitMs);
  });
  canvas.addEventListener('webglcontextrestored', () => {
    clearTimeout(contextTimer);
    if (failed) return;
    contextLost = false;
    if (!M._picnic_start(canvas.width, canvas.height)) { fail('The game cannot draw in this browser (no WebGL).'); return; }
    if (running()) nextFrames();
  });

  // --- input ---------------------------------------------------------------------------------

  const fingers = new Map();   // pointerId -> finger id

  function fingerFor(e) {
    if (e.pointerType === 'mouse') return 0;
    const taken = new Set(fingers.values());
    let id = 0;
    while (taken.has(id)) ++id;
    return id;
  }

  function pixels(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / r.width, (e.clientY - r.top) * canvas.height / r.height];
  }

  function touch(phase, finger, x, y) {
    if (running()) M._picnic_touch(phase, finger, x, y);
  }

  canvas.addEventListener('pointerdown', (e) => {
    unlockSound();
    if (!running() || fingers.has(e.pointerId)) return;
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    e.preventDefault();
    const finger = fingerFor(e);
    fingers.set(e.pointerId, finger);
    try { canvas.setPointerCapture(e.pointerId); } catch (ignored) { /* a synthetic pointer */ }
    touch(Phase.began, finger, ...pixels(e));
  });
  canvas.addEventListener('pointermove', (e) => {
    const finger = fingers.get(e.pointerId);
    if (finger === undefined) return;
    e.preventDefault();
    touch(Phase.moved, finger, ...pixels(e));
  });
  const lift = (phase) => (e) => {
    const finger = fingers.get(e.pointerId);
    if (finger === undefined) return;
    fingers.delete(e.pointerId);
    touch(phase, finger, ...pixels(e));
  };
  canvas.addEventListener('pointerup', lift(Phase.ended));
  canvas.addEventListener('pointercancel', lift(Phase.cancelled));
  canvas.addEventListener('lostpointercapture', lift(Phase.cancelled));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  window.addEventListener('blur', () => cancelFingers());

  function cancelFingers() {
    for (const finger of fingers.values()) if (M && started) M._picnic_touch(Phase.cancelled, finger, 0, 0);
    fingers.clear();
  }

  window.addEventListener('keydown', (e) => {
    unlockSound();
    const code = e.key === 'Escape' || e.key === 'Backspace' ? kKeyBack : e.key === 'ContextMenu' ? kKeyMenu : 0;
    if (!code || !running()) return;
    e.preventDefault();
    M._picnic_key(code);
  });

  // The browser's back button: a history entry of our own is used up and put back.
  function guardHistory() {
    history.replaceState({ picnic: 'base' }, '');
    history.pushState({ picnic: 'guard' }, '');
  }
  window.addEventListener('popstate', (e) => {
    if (e.state && e.state.picnic === 'guard') return;
    history.pushState({ picnic: 'guard' }, '');
    if (running()) M._picnic_key(kKeyBack);
  });

  // --- sound ---------------------------------------------------------------------------------

  function audioContext() { return M && M.SDL2 && M.SDL2.audioContext; }

  // Browsers start sound only after a touch; the page holds it until then in every browser, so
  // it never starts playing on its own: the context SDL makes is suspended before it starts.
  const PageAudioContext = window.AudioContext || window.webkitAudioContext;
  if (PageAudioContext) {
    const Held = class extends PageAudioContext {
      constructor(...args) {
        super(...args);
        if (!audioUnlocked || hidden) this.suspend();
      }
    };
    window.AudioContext = Held;
    if (window.webkitAudioContext) window.webkitAudioContext = Held;
  }

  // Sound plays once a finger has touched the page, and not while the page is away.
  function holdSound() {
    const ctx = audioContext();
    if (!ctx || ctx.state === 'closed') return;
    const wanted = audioUnlocked && !paused;
    if (wanted && ctx.state !== 'running') ctx.resume().catch(() => {});
    if (!wanted && ctx.state === 'running') ctx.suspend();
  }

  function unlockSound() {
    audioUnlocked = true;
    holdSound();
  }

  // --- device services -----------------------------------------------------------------------

  const kStorePage = 'https://play.google.com/store/apps/details?id=com.picnic.kitchen';

  function openOutside(url) { window.open(url, '_blank', 'noopener'); }

  function fileBytes(path) {
    try { return M.FS.readFile(path); } catch (e) { return null; }
  }

  function saveAs(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function plainText(html) {
    const div = document.createElement('div');
    div.innerHTML = html;
    return div.textContent.replace(/[\u2018\u2019]/g, '').trim();
  }

  function mailLink(subject, body) {
    return 'mailto:?subject=' + encodeURIComponent(subject) + '&body=' + encodeURIComponent(plainText(body));
  }

  function mailPicture(subject, body, path) {
    const bytes = path ? fileBytes(path) : null;
    const fallback = () => {
      if (bytes) saveAs(bytes, 'picnic.png', 'image/png');
      notice(bytes ? 'Your picture was downloaded as picnic.png: add it to your e-mail.' : 'Write your e-mail:',
             { href: mailLink(subject, body), text: 'Write the e-mail' });
    };
    if (bytes && navigator.canShare) {
      const file = new File([bytes], 'picnic.png', { type: 'image/png' });
      if (navigator.canShare({ files: [file] })) {
        navigator.share({ files: [file], title: subject, text: plainText(body) }).catch((e) => {
          if (!e || e.name !== 'AbortError') fallback();
        });
        return;
      }
    }
    fallback();
  }

  function showSheet(items) {
    const sheet = el('picnic-sheet');
    const list = sheet.querySelector('.picnic-sheet-items');
    list.textContent = '';
    const answer = (n) => () => { sheet.hidden = true; M._picnic_sheet_answer(n); };
    items.forEach((text, i) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = text;
      b.dataset.answer = String(kSheetAnswers[i] !== undefined ? kSheetAnswers[i] : 0);
      b.onclick = answer(Number(b.dataset.answer));
      list.appendChild(b);
    });
    const cancel = document.createElement('button');
    cancel.type = 'button';
    cancel.className = 'picnic-cancel';
    cancel.textContent = 'Cancel';
    cancel.dataset.answer = '0';
    cancel.onclick = answer(0);
    list.appendChild(cancel);
    sheet.hidden = false;
  }

  const services = {
    sendMailByIntent: (subject, body) => notice('Write your e-mail:', { href: mailLink(subject, body), text: 'Write the e-mail' }),
    popAlertDialog: (message) => notice(message),
    showMoreGame: () => openOutside(kStorePage),
    go2MarketDetail: (id) => openOutside('https://play.google.com/store/apps/details?id=' + encodeURIComponent(id)),
    rating: () => openOutside(kStorePage),
    contactUs: () => notice('Write to us from the store page of Picnic Kitchen.', { href: kStorePage, text: 'Store page' }),
    sendEmailAndFilePic: mailPicture,
    sendEmailAndAssetPic: mailPicture,
    getSdCardPath: () => '',
    checkNetworkAvailable: () => String(navigator.onLine),
    isTabletAvailable: () => String(Math.min(screen.width, screen.height) >= 600),
    densityScale: () => String(window.devicePixelRatio || 1),
    newsBlast: () => {},
    endSession: () => {},
    // The album is the browser's downloads: the photo goes there and leaves the game's folder.
    refreshDCIM: (path) => {
      const bytes = fileBytes(path);
      if (!bytes) return;
      saveAs(bytes, path.slice(path.lastIndexOf('/') + 1), 'image/jpeg');
      try { M.FS.unlink(path); store.schedule(); } catch (ignored) { /* gone already */ }
    },
    ShowActionSheetWithTow: (a, b) => showSheet([a, b]),
    ShowActionSheetWithThree: (a, b, c) => showSheet([a, b, c]),
  };

  // --- start ---------------------------------------------------------------------------------

  // A new version waiting in the service worker takes over before anything of this one loads,
  // so a page never mixes two versions.
  async function takeNewVersion() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return false;
    const registration = await navigator.serviceWorker.register('sw.js').catch((e) => {
      console.warn('picnic: no offline copy (' + e.message + ')');
      return null;
    });
    if (!registration || !registration.waiting || !navigator.serviceWorker.controller) return false;
    // The old version stays whole if the new one does not take over soon: no page waits for ever.
    const changed = new Promise((resolve) => {
      navigator.serviceWorker.addEventListener('controllerchange', () => resolve(true), { once: true });
      setTimeout(() => resolve(false), 3000);
    });
    registration.waiting.postMessage('take-over');
    if (!(await changed)) return false;
    location.reload();
    return true;
  }

  async function start() {
    if (await takeNewVersion()) return;
    await store.open();
    store.estimate();
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    let packs, common;
    try {
      // The common pack comes while the game's code does; failures are settled where awaited.
      const code = loadScript('picnic.js');
      code.catch(() => {});
      packs = await loadIndex();
      common = loadPack(packs.common, 0.1, 0.4);
      common.catch(() => {});
      await code;
    } catch (e) {
      fail('The game could not be loaded: ' + e.message + '. Check the connection and reload the page.', e.message);
      return;
    }
    const log = (line) => console.info(line);
    try {
      M = await window.createPicnic({
        print: (line) => { if (tracing) traceLines.push(line); },
        printErr: log,
        onAbort: (what) => fail('The game stopped because of an error.', String(what)),
        picnicHost: { call: (method, args) => { const f = services[method]; return f ? f(...args) : ''; },
                      mayWrite: (path, bytes) => store.mayWrite(path, bytes),
                      changed: (path) => store.changed(path) },
      });
    } catch (e) {
      fail('The game could not be started in this browser.', e && e.message ? e.message : String(e));
      return;
    }
    const FS = M.FS;
    // The game picks its pictures for the canvas it starts on, held sideways: the same choice
    // asked before, so that only that set is downloaded.
    guardHistory();
    fitCanvas();
    await landscape();
    const scale = M._picnic_picture_scale(canvas.width, canvas.height);
    let set;
    try {
      unpack(FS, await common);
      set = await loadPack(packs[String(scale)] || packs['1'], 0.4, 0.95);
      unpack(FS, set);
    } catch (e) {
      fail('The game could not be loaded: ' + e.message + '. Check the connection and reload the page.', e.message);
      return;
    }
    await store.load(FS).catch((e) => console.error('picnic: the kept files could not be read (' + e + ')'));
    el('picnic-progress').value = 1;

    M.ccall('picnic_set_paths', null, ['string', 'string'], [kAssetsDir, kDataDir]);
    M._picnic_set_trace(tracing ? 1 : 0);
    if (driven) M._picnic_set_frame_delta(kFrameSeconds);
    M._picnic_set_dpi(Math.round(96 * (window.devicePixelRatio || 1)));
    if (!M._picnic_start(canvas.width, canvas.height)) {
      fail('The game cannot draw in this browser (no WebGL).');
      return;
    }
    started = true;
    el('picnic-loading').hidden = true;
    // The set downloaded must be the one the game draws: without it the game falls back to the
    // design-size pictures, or draws pictures this page never kept.
    if (M._picnic_content_scale() !== scale) {
      console.error('picnic: the game draws the pictures at scale ' + M._picnic_content_scale() +
                    ', the page downloaded the set at scale ' + scale);
    }
    offline = keepForOffline(set);
    if (hidden || portrait) { paused = true; M._picnic_pause(); } else nextFrames();
  }

  // The game lays itself out for the screen it starts on: it starts held sideways.
  function landscape() {
    return new Promise((resolve) => {
      const check = () => {
        if (window.innerHeight > window.innerWidth) return;
        window.removeEventListener('resize', check);
        fitCanvas();
        resolve();
      };
      window.addEventListener('resize', check);
      check();
    });
  }

  // What tests and people at the console can ask.
  window.picnic = {
    get frames() { return frames; },
    get started() { return started; },
    get failed() { return failed; },
    get paused() { return paused; },
    get contextLost() { return contextLost; },
    get storageRefused() { return store.refused; },
    timing, stats, trace: traceLines,
    /** Resolves with whether the offline copy kept what this page plays. */
    get offline() { return offline; },
    /** Driven pages: runs n frames, resolving with the frame count. */
    advance(n) {
      if (!driven) throw new Error('advance needs ?drive');
      budget += n;
      const done = new Promise((resolve) => waiters.push({ frame: frames + budget, resolve }));
      nextFrames();
      return done;
    },
    /** Resolves once nothing waits to be written to IndexedDB. */
    kept() {
      return new Promise((resolve) => {
        const check = () => (store.busy || store.queued ? setTimeout(check, 10) : resolve(!store.refused));
        check();
      });
    },
    /** The last drawn frame: width, height and RGBA rows from the bottom, base64. */
    shot() {
      const gl = canvas.getContext('webgl');
      const w = canvas.width, h = canvas.height;
      const pixels = new Uint8Array(w * h * 4);
      gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      let text = '';
      for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
      return { width: w, height: h, rgba: btoa(text) };
    },
  };

  start().catch((e) => fail('The game could not be started.', e && e.message ? e.message : String(e)));
})();
