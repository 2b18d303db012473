// The page's side of the browser platform, run before the game: where the packed assets are, and
// where the game's log lines go (the console's log and warning levels; errors stay for errors).
Module['canvas'] = document.getElementById('canvas');
Module['print'] = function(text) { console.log(text); };
Module['printErr'] = function(text) {
  if (/^error: /.test(text) || /^burrow: /.test(text)) console.error(text); else console.warn(text);
};
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() { ENV['BURROW_ASSETS'] = '/assets'; });
Module['onAbort'] = function(what) {
  var note = document.getElementById('note');
  if (note) { note.textContent = 'The game stopped: ' + what; note.style.display = 'block'; }
};
Module['setStatus'] = function(text) {
  var note = document.getElementById('note');
  if (note && text) note.textContent = text;
};
Module['onGameStarted'] = function() {
  var note = document.getElementById('note');
  if (note) note.style.display = 'none';
};
