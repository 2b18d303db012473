// The page's side of the browser platform, run before the game: where the packed assets are, and
// where the game's log lines go (the console's log and warning levels; errors stay for errors).
Module['canvas'] = document.getElementById('canvas');
// The page's address may ask for the runner's trace (?trace: its JSON lines are collected in
// window.burrowTrace, each with the page time it arrived) and for the route bot (?autoplay), for
// scripts that drive the page. Nothing else from the address reaches the game.
var query = new URLSearchParams(location.search);
Module['arguments'] = [];
if (query.has('autoplay')) Module['arguments'].push('--autoplay');
if (query.has('trace')) {
  Module['arguments'].push('--trace', '-');
  window.burrowTrace = [];
}
Module['print'] = function(text) {
  if (window.burrowTrace && text.startsWith('{"frame": ')) {
    try {
      var e = JSON.parse(text);
      e.at = performance.now();
      window.burrowTrace.push(e);
      return;
    } catch (err) {}
  }
  console.log(text);
};
Module['printErr'] = function(text) {
  if (/^(error|burrow): /.test(text)) console.error(text);
  else if (/^warning: /.test(text)) console.warn(text);
  else console.log(text);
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
