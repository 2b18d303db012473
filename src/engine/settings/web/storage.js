// Before the game starts: the settings folder lives in IndexedDB, loaded into memory first.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var dir = '/persist';
  FS.mkdir(dir);
  ENV['XDG_DATA_HOME'] = dir;
  try {
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    console.warn('settings: no browser storage (' + e + '); settings last until the page closes');
    return;
  }
  addRunDependency('burrow-settings');
  FS.syncfs(true, function(err) {
    if (err) console.warn('settings: could not read browser storage (' + err + '); starting from defaults');
    removeRunDependency('burrow-settings');
  });
});
