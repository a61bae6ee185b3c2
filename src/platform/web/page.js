// The page's side of the game (docs/web.md): the data folder kept in the browser's IndexedDB and written
// back after every save, one tab at a time, layout files from the file chooser or a drop, and the hooks
// the web test and benchmark read (Module.tilestack).
(function () {
  var DATA = '/data';
  var LOG = DATA + '/tilestack.log';
  var note = document.getElementById('note');
  function say(text) { if (note) note.textContent = text; }

  var page = Module.tilestack = {
    frames: 0, syncs: 0, syncing: false, dirty: false, scheduled: false, started: false,
    firstFrameAt: null, waitingForTab: false, endedAt: null, syncErrors: 0,
    // The last frames' times in the page (ms), for the benchmark.
    frameTimes: [], frameBeganAt: 0,
    frameBegins: function () { page.frameBeganAt = performance.now(); },
    framed: function () {
      var now = performance.now();
      page.frameTimes.push(now - page.frameBeganAt);
      if (page.frameTimes.length > 600) page.frameTimes.shift();
      if (page.frames++ === 0) { page.firstFrameAt = now; say(''); }
    },
    ended: function () { page.endedAt = performance.now(); say('Tilestack has ended. Reload the page to play again.'); },
    dump: function () { return JSON.parse(UTF8ToString(Module._tilestack_dump())); },
    tap: function (path) { return withText(path, function (p) { return UTF8ToString(Module._tilestack_tap(p)); }); },
    // Resolves once every save so far is in IndexedDB.
    flushed: function () {
      return new Promise(function (resolve) {
        (function look() { if (!page.dirty && !page.syncing) resolve(page.syncs); else setTimeout(look, 10); })();
      });
    },
    open: takeFiles,
  };

  function withText(text, use) {
    var size = lengthBytesUTF8(text) + 1;
    var at = Module._malloc(size);
    try { stringToUTF8(text, at, size); return use(at); } finally { Module._free(at); }
  }

  Module.canvas = document.getElementById('canvas');
  Module.arguments = ['--data-dir', DATA];
  // index.html?seed=N deals as --seed N does on the desktop (the test's screenshots stay the same).
  var seed = new URLSearchParams(location.search).get('seed');
  if (seed && /^[0-9]{1,18}$/.test(seed)) Module.arguments.push('--seed', seed);
  Module.setStatus = function (text) { if (text && !page.started) say(text); };
  Module.printErr = function (text) { console.warn(text); };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // The browser's languages are the player's, as LANGUAGE is on the desktop: de-DE, en as de_DE:en.
    var languages = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ''];
    var wanted = languages.filter(function (l) { return /^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})*$/.test(l); })
      .map(function (l) { var p = l.split('-'); return p[0].toLowerCase() + (p[1] && p[1].length === 2 ? '_' + p[1].toUpperCase() : ''); });
    if (wanted.length) ENV.LANGUAGE = wanted.join(':');
    addRunDependency('tilestack-store');
    holdTab(function () {
      FS.mkdir(DATA);
      FS.mount(IDBFS, {}, DATA);
      FS.syncfs(true, function (err) {
        if (err) console.warn('Store: cannot read the saved data from IndexedDB (' + err + '); starting afresh');
        watchWrites();
        page.started = true;
        say('');
        removeRunDependency('tilestack-store');
      });
    });
  });

  // One tab at a time: the data folder is the tab's own copy, and two tabs writing theirs back would
  // each undo the other's saves. The first tab holds a lock for its life; a second one waits for it.
  function holdTab(start) {
    if (!navigator.locks) {
      console.warn('Store: this browser has no Web Locks; a second tab of the game is not stopped');
      start();
      return;
    }
    var forever = function () { return new Promise(function () {}); };
    navigator.locks.request('tilestack-store', { ifAvailable: true }, function (lock) {
      if (lock) { start(); return forever(); }
      page.waitingForTab = true;
      say('Tilestack is open in another tab of this browser. It starts here when that tab is closed.');
      navigator.locks.request('tilestack-store', function () {
        page.waitingForTab = false;
        say('Loading Tilestack…');
        start();
        return forever();
      });
      return null;
    });
  }

  // Every change under the data folder asks for a write-back once the frame that made it is over, so
  // that the store is never copied in the middle of a save; IDBFS writes all of it in one transaction.
  function under(path) { return typeof path === 'string' && path.indexOf(DATA + '/') === 0 && path !== LOG; }
  function changed() {
    page.dirty = true;
    if (!page.scheduled) { page.scheduled = true; setTimeout(flush, 0); }
  }
  // IDBFS lists the files, then reads them once IndexedDB answers: no frame may run in between (a file
  // the game removes meanwhile would stop the write-back half done), so the game waits for it.
  var idle = [];
  function whenIdle(work) { if (page.syncing) idle.push(work); else work(); }
  function holdFrames(hold) {
    if (!Browser.mainLoop.func) return;   // before the first frame there is no loop to hold
    if (hold) Browser.mainLoop.pause(); else Browser.mainLoop.resume();
  }
  function flush() {
    page.scheduled = false;
    if (page.syncing || !page.dirty) return;
    page.dirty = false;
    page.syncing = true;
    var held = !!Browser.mainLoop.func;
    if (held) holdFrames(true);
    FS.syncfs(false, function (err) {
      page.syncing = false;
      if (held) holdFrames(false);
      idle.splice(0).forEach(function (work) { work(); });
      if (err) { page.syncErrors++; console.warn('Store: cannot write the data to IndexedDB (' + err + ')'); page.dirty = true; }
      else page.syncs++;
      if (page.dirty && !page.scheduled) { page.scheduled = true; setTimeout(flush, err ? 1000 : 0); }
    });
  }
  function watchWrites() {
    var wrap = function (name, pathOf) {
      var original = FS[name];
      FS[name] = function () {
        var result = original.apply(this, arguments);
        if (under(pathOf.apply(null, arguments))) changed();
        return result;
      };
    };
    var streamPath = function (stream) { return stream && stream.path; };
    var first = function (path) { return typeof path === 'string' ? path : (path && path.path); };
    wrap('write', streamPath);
    wrap('rename', function (from, to) { return under(to) ? to : from; });
    wrap('unlink', first);
    wrap('rmdir', first);
    wrap('mkdir', first);
    wrap('truncate', function (path) { return typeof path === 'string' ? path : null; });
    wrap('ftruncate', function (fd) { var s = FS.getStream(fd); return s && s.path; });
  }

  // Layout files, picked with the browser's file chooser (Ctrl+O) or dropped on the page: kept in the
  // data folder's layouts (where My layouts finds them, as on the desktop) and handed to the game as a
  // second start hands it files, so that the first one is played at once.
  var kMaxLayoutBytes = 16 << 20;
  function takeFiles(files) {
    files = Array.prototype.slice.call(files || []);
    return Promise.all(files.map(function (file) {
      if (file.size > kMaxLayoutBytes) {
        console.warn('Layouts: ' + file.name + ' is larger than ' + kMaxLayoutBytes + ' bytes; not taken');
        return null;
      }
      return file.arrayBuffer().then(function (bytes) { return { name: file.name, bytes: new Uint8Array(bytes) }; });
    })).then(function (read) {
      return new Promise(function (resolve) { whenIdle(function () { resolve(write(read)); }); });
    });
    function write(read) {
      var folder = DATA + '/layouts';
      try { FS.mkdir(folder); } catch (e) { /* there already */ }
      var paths = [];
      read.forEach(function (file) {
        if (!file) return;
        var name = file.name.replace(/[\/\u0000]/g, '_').replace(/^\.+/, '_') || 'layout';
        FS.writeFile(folder + '/' + name, file.bytes);
        paths.push(folder + '/' + name);
      });
      if (!paths.length) return paths;
      var text = 'tilestack open request\u0000' + paths.join('\u0000') + '\u0000';
      var name = 'tilestack.open.page' + Date.now().toString(16) + '-0000';
      FS.writeFile(DATA + '/.' + name, text);
      FS.rename(DATA + '/.' + name, DATA + '/' + name);
      Module._raise(10);   // SIGUSR1: the game takes the requests at its next frame
      return paths;
    }
  }
  var picker = document.getElementById('layout-file');
  if (picker) picker.addEventListener('change', function () { takeFiles(picker.files); picker.value = ''; });
  window.addEventListener('keydown', function (event) {
    if ((event.ctrlKey || event.metaKey) && (event.key === 'o' || event.key === 'O') && picker) {
      event.preventDefault();
      event.stopPropagation();
      picker.click();
    }
  }, true);
  window.addEventListener('dragover', function (event) { event.preventDefault(); document.body.classList.add('dragging'); });
  window.addEventListener('dragleave', function () { document.body.classList.remove('dragging'); });
  window.addEventListener('drop', function (event) {
    event.preventDefault();
    document.body.classList.remove('dragging');
    if (event.dataTransfer && event.dataTransfer.files.length) takeFiles(event.dataTransfer.files);
  });
})();
