// The page's side of the game, run inside zentle.js before the game starts (emcc --pre-js):
// reads the page address (?profile=NAME, ?script=FILE), takes the profile's lock, mounts the
// profile from IndexedDB, unpacks the first data pack, starts the game, copies every save back
// to IndexedDB, and fetches the other packs after the first frame or when a scene needs one.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var profile = params.get('profile') || 'default';
  var script = params.get('script');
  var root = '/zentle/' + profile;
  var page = Module.zentlePage = {};
  var started = performance.now();

  function el(id) { return document.getElementById(id); }

  page.line = function (text) { console.log(text); };
  page.showError = function (text) {
    var box = el('message');
    if (box) {
      box.textContent = text;
      box.hidden = false;
    }
    var loading = el('loading');
    if (loading) loading.hidden = true;
    console.log('zentle: ' + text);
  };

  // Names from the address are plain words: a profile is a folder of its own, a script a file
  // served beside the page (no folders, no other site).
  if (!/^[A-Za-z0-9_-]{1,40}$/.test(profile)) {
    page.showError('The profile name "' + profile + '" is not usable: use up to 40 letters, digits, "-" or "_".');
    Module.preRun = [function () { addRunDependency('bad-address'); }];
    return;
  }
  if (script !== null && !/^[A-Za-z0-9_-][A-Za-z0-9_.-]{0,79}$/.test(script)) {
    page.showError('The script name "' + script + '" is not usable: a file beside the page, in letters, digits, ".", "-" or "_".');
    Module.preRun = [function () { addRunDependency('bad-address'); }];
    return;
  }

  // The game's code hands control on with WebAssembly tail calls: a browser without them is told
  // so plainly instead of failing to compile it.
  var tailCall = new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 3, 2, 1, 0,
                                 0x0a, 6, 1, 4, 0, 0x12, 0, 0x0b]);
  if (typeof WebAssembly !== 'object' || !WebAssembly.validate(tailCall)) {
    page.showError('This browser cannot run Zentle: it needs WebAssembly with tail calls (Chrome or Edge 112, Firefox 121, Safari 18.2 or later).');
    Module.preRun = [function () { addRunDependency('no-tail-calls'); }];
    return;
  }

  Module.canvas = el('canvas');
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.log(text); };
  Module.onAbort = function (what) { page.showError('The game stopped: ' + what + '. Reload the page to play on; your progress is kept.'); };

  // ---- Saves: every file written or moved in the profile is copied to IndexedDB at once.
  var syncing = false, syncAgain = false;
  page.sync = function () {
    if (!page.mounted) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.log('zentle: the profile could not be copied to the browser\'s storage: ' + err);
      page.syncs = (page.syncs || 0) + 1;
      if (syncAgain) { syncAgain = false; page.sync(); }
    });
  };
  // The files changed since they were last stored are put into IndexedDB in one transaction,
  // begun at once (in the task that wrote them, or in pagehide), so a reload or a closed tab right
  // after a save still finds it there. A full sync follows, which also drops deleted files.
  var stored = {};
  page.flush = function () {
    var db = page.mounted && IDBFS.dbs[root];
    if (!db) return false;
    var changed = [];
    IDBFS.getLocalSet({ mountpoint: root }, function (err, local) {
      if (err) return;
      Object.keys(local.entries).forEach(function (p) {
        var t = local.entries[p].timestamp.getTime();
        if (stored[p] !== t) changed.push([p, t]);
      });
    });
    if (changed.length === 0) return true;
    var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    var store = tx.objectStore(IDBFS.DB_STORE_NAME);
    changed.forEach(function (c) {
      IDBFS.loadLocalEntry(c[0], function (err, entry) {
        if (!err) store.put(entry, c[0]);
      });
    });
    tx.oncomplete = function () {
      changed.forEach(function (c) { stored[c[0]] = c[1]; });
      page.flushes = (page.flushes || 0) + 1;
    };
    tx.onerror = function (e) { console.log('zentle: the save could not be stored in the browser: ' + (tx.error || e)); };
    return true;
  };
  var syncQueued = false, fullSync = null;
  function syncSoon() {
    if (syncQueued) return;
    syncQueued = true;
    queueMicrotask(function () {
      syncQueued = false;
      if (!page.flush()) page.sync();
      clearTimeout(fullSync);
      fullSync = setTimeout(page.sync, 1000);
    });
  }
  function inProfile(path) { return typeof path === 'string' && (path === root || path.indexOf(root + '/') === 0); }
  function watchWrites() {
    var close = FS.close;
    FS.close = function (stream) {
      var wrote = stream && (stream.flags & 3) !== 0 && inProfile(stream.path);
      var r = close.apply(this, arguments);
      if (wrote) syncSoon();
      return r;
    };
    ['rename', 'unlink', 'rmdir', 'mkdir'].forEach(function (name) {
      var f = FS[name];
      FS[name] = function (path) {
        var r = f.apply(this, arguments);
        if (inProfile(path)) syncSoon();
        return r;
      };
    });
  }
  addEventListener('pagehide', function () { page.flush(); });
  document.addEventListener('visibilitychange', function () { if (document.hidden) page.flush(); });

  // ---- Data packs
  var manifest = null, loaded = {}, loading = {}, queue = [], shownFor = null;
  function bar(fraction) {
    var box = el('loading'), fill = el('loading-fill');
    if (!box) return;
    box.hidden = fraction === null;
    if (fill && fraction !== null) fill.style.width = Math.round(Math.max(0.03, fraction) * 100) + '%';
  }
  function unpack(name, data) {
    var pack = manifest.packs[name];
    var bytes = new Uint8Array(data);
    pack.files.forEach(function (f) {
      var path = '/assets/' + f[0];
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes.subarray(f[1], f[1] + f[2]), { canOwn: true });
    });
    loaded[name] = true;
  }
  // Fetches a pack (once); progress(fraction) while it comes.
  function fetchPack(name, progress) {
    if (loaded[name]) return Promise.resolve();
    if (loading[name]) return loading[name];
    var pack = manifest.packs[name];
    loading[name] = fetch('packs/' + pack.file).then(function (response) {
      if (!response.ok) throw new Error('packs/' + pack.file + ': ' + response.status + ' ' + response.statusText);
      var reader = response.body.getReader(), parts = [], got = 0;
      function read() {
        return reader.read().then(function (r) {
          if (r.done) return;
          parts.push(r.value);
          got += r.value.length;
          pack.received = got;
          if (progress) progress(got / pack.size);
          return read();
        });
      }
      return read().then(function () {
        if (got !== pack.size) throw new Error('packs/' + pack.file + ': ' + got + ' bytes, expected ' + pack.size);
        var all = new Uint8Array(got), at = 0;
        parts.forEach(function (p) { all.set(p, at); at += p.length; });
        unpack(name, all.buffer);
        console.log('zentle: pack ' + name + ' ready (' + got + ' bytes) at ' + Math.round(performance.now() - started) + ' ms');
      });
    }).catch(function (e) {
      delete loading[name];
      console.log('zentle: pack ' + name + ' did not arrive (' + e.message + '); trying again');
      return new Promise(function (ok) { setTimeout(ok, 2000); }).then(function () { return fetchPack(name, progress); });
    });
    return loading[name];
  }
  function fetchInBackground() {
    var next = queue.shift();
    if (next) fetchPack(next).then(fetchInBackground);
  }
  page.packsLoaded = function () { return Object.keys(loaded); };
  page.gatePref = function (scene) {
    var rule = manifest && manifest.scenes[scene];
    return rule && rule.pref ? rule.pref : null;
  };
  page.sceneReady = function (scene, from, prefValue) {
    var rule = manifest && manifest.scenes[scene];
    if (!rule) return true;
    if (rule.pref && prefValue < rule.below && (rule.notFrom || []).indexOf(from) < 0) return true;
    var missing = rule.packs.filter(function (p) { return !loaded[p]; });
    if (missing.length === 0) {
      if (shownFor === scene) { shownFor = null; bar(null); }
      return true;
    }
    if (shownFor !== scene) {
      shownFor = scene;
      console.log('zentle: ' + scene + ' waits for the pack' + (missing.length > 1 ? 's ' : ' ') + missing.join(', '));
    }
    var total = 0, got = 0;
    missing.forEach(function (p) { total += manifest.packs[p].size; got += manifest.packs[p].received || 0; });
    bar(total ? got / total : 0);
    missing.forEach(function (p) { fetchPack(p); });
    return false;
  };

  // ---- Links and downloads
  page.openLink = function (url) {
    if (!/^(https?:|mailto:)/i.test(url)) return false;
    window.open(url, '_blank', 'noopener');
    return true;
  };
  page.download = function (path, name) {
    try {
      var blob = new Blob([FS.readFile(path)], { type: 'image/png' });
      var a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
      return true;
    } catch (e) {
      console.log('zentle: download of ' + path + ' failed: ' + e);
      return false;
    }
  };

  // Between frames: is the object at path active (true, false; null when there is none), and
  // which scene is showing.
  page.active = function (path) {
    var r = Module.ccall('zentle_object_active', 'number', ['string'], [path]);
    return r < 0 ? null : r === 1;
  };
  page.scene = function () { return Module.ccall('zentle_active_scene', 'string', [], []); };
  page.hidden = function () {};
  page.firstFrame = function () {
    page.firstFrameAt = performance.now();
    var since = performance.timeOrigin ? page.firstFrameAt : page.firstFrameAt - started;
    console.log('zentle: first frame at ' + Math.round(since) + ' ms');
    bar(null);
    document.body.classList.add('playing');
    setTimeout(fetchInBackground, 0);
  };

  // ---- Start: lock, profile, first pack, script, then main().
  Module.preRun = [function () {
    ENV.ZENTLE_ASSETS = '/assets';  // read once, as the runtime starts
    addRunDependency('zentle-start');
    var lock = navigator.locks
      ? new Promise(function (ok) {
          navigator.locks.request('zentle-profile-' + profile, { ifAvailable: true }, function (held) {
            if (!held) { ok(false); return; }
            ok(true);
            return new Promise(function () {});  // held while the page lives
          });
        })
      : (console.log('zentle: this browser has no Web Locks (not a secure origin?): a second tab on the profile is not detected'),
         Promise.resolve(true));
    lock.then(function (ours) {
      if (!ours) {
        throw new Error('The profile "' + profile + '" is in use by another Zentle tab of this browser; close that one first, or open the page with ?profile=NAME for another profile.');
      }
      FS.mkdirTree(root);
      FS.mount(IDBFS, {}, root);
      return new Promise(function (ok, fail) {
        FS.syncfs(true, function (err) { if (err) fail(new Error('The profile could not be read from the browser\'s storage: ' + err)); else ok(); });
      });
    }).then(function () {
      page.mounted = true;
      IDBFS.getLocalSet({ mountpoint: root }, function (err, local) {
        if (!err) Object.keys(local.entries).forEach(function (p) { stored[p] = local.entries[p].timestamp.getTime(); });
      });
      watchWrites();
      return fetch('packs/packs.json').then(function (r) {
        if (!r.ok) throw new Error('packs/packs.json: ' + r.status + ' ' + r.statusText);
        return r.json();
      });
    }).then(function (m) {
      manifest = m;
      queue = m.order.filter(function (p) { return p !== m.first; });
      bar(0);
      return fetchPack(m.first, function (f) { bar(f); });
    }).then(function () {
      if (script === null) return;
      return fetch(script).then(function (r) {
        if (!r.ok) throw new Error(script + ': ' + r.status + ' ' + r.statusText + ' (the script is a file served beside the page)');
        return r.arrayBuffer();
      }).then(function (data) {
        FS.mkdirTree('/script');
        FS.writeFile('/script/' + script, new Uint8Array(data));
      });
    }).then(function () {
      removeRunDependency('zentle-start');
    }).catch(function (e) {
      page.showError(e.message);
    });
  }];
  Module.onRuntimeInitialized = function () {
    var w = Math.max(1, Math.round(innerWidth)), h = Math.max(1, Math.round(innerHeight));
    var args = ['--profile', root, '--size', w + 'x' + h];
    if (script !== null) args = ['--headless', '--script', '/script/' + script].concat(args);
    callMain(args);
  };
})();
