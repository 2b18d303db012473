// The browser build played in headless chromium at a phone's size, with real touch events:
//   node --test tests/web/        (after ./web --build-only; BURROW_WEB_BUILD picks another build)
// Every test fails on any error printed to the page's console or thrown by the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../../scripts/web-serve.mjs';
import { decodePng } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = process.env.BURROW_WEB_BUILD || path.join(here, '../../build-web');
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

let server, browser;
let shots = 0;  // BURROW_WEB_SHOTS=DIR keeps every grabbed frame there, for looking at

before(async () => {
  assert.ok(fs.existsSync(path.join(buildDir, 'burrow.html')), `${buildDir}/burrow.html is missing: run ./web --build-only`);
  server = await serve(buildDir);
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    // Root in a container: no sandbox, and /dev/shm is often small there.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--mute-audio',
           '--disable-dev-shm-usage'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A page at the phone's size that records console errors and uncaught exceptions.
async function openPhone(query, options = {}) {
  const context = await browser.newContext({ ...phone, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => errors.push(`page: ${e.message}`));
  const opened = Date.now();
  await page.goto(`${server.page}?${query}`);
  return { context, page, errors, opened };
}

// Waits for the first trace event at or after index `from` that `match` accepts; returns it.
async function waitEvent(page, match, { from = 0, timeout = 30000 } = {}) {
  const handle = await page.waitForFunction(
    ([src, start]) => {
      const f = new Function('e', `return (${src})(e);`);
      return (window.burrowTrace || []).slice(start).find(f) || null;
    },
    [match.toString(), from], { timeout, polling: 50 });
  return handle.jsonValue();
}

const traceLength = (page) => page.evaluate(() => window.burrowTrace.length);

// The canvas as CSS-pixel RGB.
async function grab(page) {
  const png = await page.locator('#canvas').screenshot({ scale: 'css' });
  if (process.env.BURROW_WEB_SHOTS) fs.writeFileSync(path.join(process.env.BURROW_WEB_SHOTS, `shot-${++shots}.png`), png);
  return decodePng(png);
}

const isChannel = ([r, g, b]) => r < 150 && g < 120 && b < 95 && r + g + b > 60;  // dug dark earth
const isSand = ([r, g, b]) => r > 170 && g > 130 && b > 80 && r > b + 50;
const isGuy = ([r, g, b]) => b > 140 && r < 110 && b > r + 80 && g < b - 60;      // the crowd's blue, not the gates' cyan

function count(img, x0, x1, y0, y1, pred) {
  let n = 0;
  for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) if (pred(img.at(x, y))) ++n;
  return n;
}

// Mean screen y of the crowd's pixels below the top bar, or null when too few are seen.
function crowdY(img) {
  let n = 0, sum = 0;
  for (let y = 190; y < img.height; ++y)
    for (let x = 0; x < img.width; ++x) if (isGuy(img.at(x, y))) { ++n; sum += y; }
  return n >= 8 ? sum / n : null;
}

// A moving finger through the DevTools protocol, the way a phone reports a drag.
async function drag(page, points, stepMs) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: p ? [{ x: p[0], y: p[1], id: 1, radiusX: 4, radiusY: 4, force: 1 }] : [] });
  await touch('touchStart', points[0]);
  for (const p of points.slice(1)) {
    await page.waitForTimeout(stepMs);
    await touch('touchMove', p);
  }
  await touch('touchEnd');
  await cdp.detach();
}

test('start panel, tap to start, a finger digs a channel and the crowd pours down it', async () => {
  const { context, page, errors, opened } = await openPhone('trace');
  const shown = await waitEvent(page, (e) => e.event === 'panel' && e.name === 'start', { timeout: 60000 });
  const first = await page.evaluate(() => window.burrowTrace[0].at);
  console.log(`start panel shown ${Date.now() - opened} ms after the page opened; the game's first line ` +
              `${first.toFixed(0)} ms and the start panel ${shown.at.toFixed(0)} ms after navigation began`);
  // The loading screen fades out over the level; the crowd shows once it has.
  let before, crowdBefore = null;
  for (const until = Date.now() + 20000; crowdBefore === null && Date.now() < until;) {
    await page.waitForTimeout(500);
    before = await grab(page);
    crowdBefore = crowdY(before);
  }
  assert.ok(crowdBefore !== null, 'the crowd is seen before play');

  const mark = await traceLength(page);
  await page.touchscreen.tap(320, 560);
  await waitEvent(page, (e) => e.event === 'play_started', { from: mark, timeout: 20000 });
  // The first touch also starts the page's sound, as browsers allow only after a gesture.
  await page.waitForFunction(() => Module.burrowAudio?.ctx?.state === 'running', null, { timeout: 10000 });

  // From the crowd's hole out to the right and down the field's right side, clear of the walls.
  const x = 300, top = Math.round(crowdBefore);
  const points = [[225, top]];
  for (let i = 1; i <= 6; ++i) points.push([225 + (x - 225) * i / 6, top + 10 * i]);
  for (let y = top + 70; y <= 720; y += 12) points.push([x, y]);
  const y0 = top + 90, y1 = 700, length = (y1 - y0) * 12;
  const sandBefore = count(before, x - 6, x + 6, y0, y1, isSand);
  await drag(page, points, 40);
  const after = await grab(page);
  const channelBefore = count(before, x - 6, x + 6, y0, y1, isChannel);
  const channelAfter = count(after, x - 6, x + 6, y0, y1, isChannel);
  console.log(`along the stroke: ${sandBefore} sand pixels before; channel pixels ${channelBefore} before, ` +
              `${channelAfter} after, of ${length}`);
  assert.ok(sandBefore > length * 0.6, 'the stroke runs through sand');
  assert.ok(channelAfter > length * 0.5 && channelBefore < length * 0.3, 'the finger dug a channel along its stroke');

  // The crowd pours out of its hole into the channel.
  await page.waitForTimeout(2500);
  const later = await grab(page);
  const crowdLater = crowdY(later);
  console.log(`crowd at screen y ${crowdBefore.toFixed(1)} before, ${crowdLater?.toFixed(1)} 2.5 s after the stroke`);
  assert.ok(crowdLater !== null, 'the crowd is still on screen');
  assert.ok(crowdLater - crowdBefore > 40, `the crowd moved down the channel (${crowdBefore} -> ${crowdLater})`);

  // Turned sideways, the game keeps a portrait column of the page's height, still at three
  // device pixels per CSS pixel.
  const canvasSize = () => page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return [c.width, c.height, Math.round(r.width), Math.round(r.height)];
  });
  assert.deepEqual(await canvasSize(), [887, 1920, 390, 844]);  // the buffer's long side stops at 1920
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction(() => document.getElementById('canvas').height === 1170, null, { timeout: 10000 });
  assert.deepEqual(await canvasSize(), [657, 1170, 219, 390]);
  assert.deepEqual(errors, []);
  await context.close();
});

// A whole level drawn by a software rasteriser costs minutes of CPU at three device pixels per
// CSS pixel, so this one runs at one (BURROW_WEB_BOT_SCALE=3 measures the phone's own frame rate).
test('the route bot wins a level, and the coins it stored are there after a reload', async () => {
  const scale = Number(process.env.BURROW_WEB_BOT_SCALE || 1);
  const { context, page, errors } = await openPhone('trace&autoplay', { deviceScaleFactor: scale });
  await waitEvent(page, (e) => e.event === 'play_started', { timeout: 60000 });
  // Frames the page draws while the bot plays, for the record.
  await page.evaluate(() => {
    window.burrowFrames = 0;
    window.burrowPlayStart = performance.now();
    const tick = () => { ++window.burrowFrames; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const win = await waitEvent(page, (e) => e.event === 'win', { timeout: 300000 });
  const fps = await page.evaluate((at) => window.burrowFrames / ((at - window.burrowPlayStart) / 1000), win.at);
  console.log(`bot-played level won at game time ${win.time.toFixed(1)} s, ${fps.toFixed(1)} frames per second` +
              ` at device scale ${scale}`);

  // The payout stores the balance coin by coin; once it settles, the last value must survive.
  let stored = null;
  for (let quiet = 0; quiet < 15;) {
    await page.waitForTimeout(100);
    const last = await page.evaluate(() =>
      window.burrowTrace.filter((e) => e.event === 'stored' && e.key === 'Coins').pop() || null);
    if (last && (!stored || last.value !== stored.value)) { stored = last; quiet = 0; } else if (last) ++quiet;
  }
  assert.ok(stored.value > 0, 'the win paid coins');
  await page.waitForTimeout(300);  // the copy to IndexedDB after the last write
  await page.reload();
  const balance = await waitEvent(page, (e) => e.event === 'balance', { timeout: 60000 });
  console.log(`coins stored before the reload: ${stored.value}; balance after it: ${balance.value}`);
  assert.equal(balance.value, stored.value);
  assert.deepEqual(errors, []);
  await context.close();
});
