// The browser build in a real browser: Debian's chromium, headless, driven over its DevTools
// protocol (through a pipe, so nothing but node and chromium is needed). It loads the page, waits
// for the first frame, takes a screenshot, takes the tutorial's first cube with a touch, checks the
// tray through the game's own dump, reloads and checks that the progress came back from IndexedDB.
// On the way it measures the figures the README quotes. Skipped, with a line that says so, where
// chromium cannot start.
//
//   node tests/web/browser-test.mjs SITE_DIR OUT_DIR [CONTENT_DIR]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const [siteDir, outDir, contentDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../content')] =
  process.argv.slice(2);
if (!siteDir || !outDir) {
  console.error('usage: browser-test.mjs SITE_DIR OUT_DIR [CONTENT_DIR]');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0;
let passes = 0;
function check(ok, what, detail = '') {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  return ok;
}

// --- a static server for the page, on the loopback address -----------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = path.join(path.resolve(siteDir), name === '/' ? 'index.html' : name);
  if (!file.startsWith(path.resolve(siteDir)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/`;

// --- chromium over --remote-debugging-pipe ----------------------------------------------------
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'marlowin-chromium-'));
const flags = [
  '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', `--user-data-dir=${profile}`, '--remote-debugging-pipe',
  // WebGL without a GPU: the software rasteriser that chromium ships.
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  // A hidden headless page must still get its animation frames.
  '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
];
// The sandbox cannot start as root; anywhere else it stays on.
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const browserLog = fs.openSync(path.join(outDir, 'chromium.log'), 'w');
let chrome;
try {
  chrome = spawn('chromium', [...flags, 'about:blank'], { stdio: ['ignore', browserLog, browserLog, 'pipe', 'pipe'] });
} catch (e) {
  skip(`chromium cannot start (${e.message})`);
}
let spawnError = null;
chrome.on('error', (e) => { spawnError = e; });

let nextId = 1;
const pending = new Map();
const listeners = [];
let buffered = '';
chrome.stdio[4].on('data', (chunk) => {
  buffered += chunk.toString('utf8');
  let end;
  while ((end = buffered.indexOf('\0')) >= 0) {
    const message = JSON.parse(buffered.slice(0, end));
    buffered = buffered.slice(end + 1);
    if (message.id && pending.has(message.id)) {
      const { resolve, reject } = pending.get(message.id);
      pending.delete(message.id);
      if (message.error) reject(new Error(message.error.message));
      else resolve(message.result);
    } else {
      for (const l of listeners) l(message);
    }
  }
});
chrome.stdio[3].on('error', () => {});
function send(method, params = {}, sessionId = undefined, timeoutMs = 60000) {
  const id = nextId++;
  chrome.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
  return new Promise((resolve, reject) => {
    pending.set(id, { resolve, reject });
    setTimeout(() => {
      if (pending.delete(id)) reject(new Error(`${method}: no answer in ${timeoutMs} ms`));
    }, timeoutMs);
  });
}

async function finish(code) {
  if (chrome && chrome.exitCode === null) {
    const exited = new Promise((r) => chrome.once('exit', r));
    // A closed browser ends its helper processes itself; a killed one may leave them writing a moment.
    try { await send('Browser.close', {}, undefined, 5000); } catch {}
    await Promise.race([exited, sleep(5000)]);
    if (chrome.exitCode === null) {
      try { chrome.kill('SIGKILL'); } catch {}
      await Promise.race([exited, sleep(5000)]);
    }
  }
  server.close();
  try {
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  } catch (e) {
    console.log(`note: the browser profile ${profile} could not be removed (${e.code})`);
  }
  process.exit(code);
}
function skip(why) {
  console.log(`SKIP browser test: ${why}`);
  console.log('0 passed, 0 failed, 1 skipped');
  finish(0);
}

let version;
try {
  version = await send('Browser.getVersion', {}, undefined, 20000);
} catch (e) {
  skip(`chromium did not start (${spawnError ? spawnError.message : e.message}); see ${path.join(outDir, 'chromium.log')}`);
  await new Promise(() => {});
}
console.log(`browser: ${version.product}`);

const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
const page = (method, params) => send(method, params, sessionId);
const consoleLines = [];
listeners.push((m) => {
  if (m.sessionId !== sessionId) return;
  if (m.method === 'Runtime.consoleAPICalled') consoleLines.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
  if (m.method === 'Runtime.exceptionThrown') consoleLines.push('exception: ' + JSON.stringify(m.params.exceptionDetails.exception?.description ?? m.params.exceptionDetails.text));
});
await page('Page.enable');
await page('Runtime.enable');
// A phone held upright: 390 x 844 CSS pixels at a device pixel ratio of 2, with touch.
await page('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 2, mobile: true });
await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });

async function evaluate(expression) {
  const r = await page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
  return r.result.value;
}
async function waitFor(what, expression, timeoutMs) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    try {
      const v = await evaluate(expression);
      if (v !== null && v !== undefined && v !== false) return v;
    } catch {}
    await sleep(100);
  }
  let state = '';
  try {
    state = JSON.stringify(await evaluate('({href: location.href, ready: document.readyState, status: document.getElementById("loading")?.textContent})'));
  } catch (e) {
    state = e.message;
  }
  throw new Error(`timed out after ${timeoutMs} ms waiting for ${what} (page: ${state})`);
}
const dump = () => evaluate('Module.marlowin.dump()');
async function screenshot(name) {
  const { data } = await page('Page.captureScreenshot', { format: 'png' });
  const file = path.join(outDir, name);
  fs.writeFileSync(file, Buffer.from(data, 'base64'));
  return file;
}
async function load(reload) {
  const nav = await page(reload ? 'Page.reload' : 'Page.navigate', reload ? { ignoreCache: true } : { url });
  if (nav && nav.errorText) throw new Error(`cannot load ${url}: ${nav.errorText}`);
  // The first frame, then the board standing still enough to take a cube from it.
  const firstFrameMs = await waitFor('the first frame', 'typeof Module !== "undefined" && Module.firstFrameMs', 120000);
  return firstFrameMs;
}
// The board cubes a touch can take now, with where to touch them (CSS pixels).
async function tappableCubes(timeoutMs) {
  const until = Date.now() + timeoutMs;
  let last = 'no level in the dump';
  while (Date.now() < until) {
    const d = await dump();
    const grid = d.level?.grid ?? [];
    const cubes = [];
    for (let cell = 0; cell < grid.length; ++cell) {
      if (grid[cell] < 1) continue;
      const p = await evaluate(`Module.marlowin.cubePoint(${cell})`);
      if (!p.error) cubes.push({ cell, point: p });
      else last = p.error;
    }
    if (cubes.length > 0) return { cubes, dump: d };
    await sleep(200);
  }
  throw new Error(`no cube could be tapped: ${last}`);
}
// Waits until the game has run at least `count` more frames.
async function frames(count) {
  const start = (await dump()).web.frames;
  // Software-rendered frames on a busy machine may take a second or more each.
  await waitFor(`${count} frames`, `Module.marlowin.dump().web.frames >= ${start + count}`, 20000 + count * 3000);
}
// A quick tap: a finger down on the point and lifted at once, both sent together so that they
// reach the same frame. (The game takes a press as a tap only when it lasts under half a second of
// game time, and software-rendered frames are long.)
async function touch({ x, y }) {
  await Promise.all([
    page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] }),
    page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
  ]);
  await frames(2);
}
// Waits until more than `after` saves of the data folder are done and none is running or asked for.
async function savesSettled(after) {
  return waitFor('the data folder saved', `Module.dataSaves.count > ${after} && !Module.dataSaves.busy && !Module.dataSaves.again && Module.dataSaves`, 20000);
}

const figures = {};
try {
  const begun = Date.now();
  figures.firstFrameMs = await load(false);
  check(true, 'the page drew its first frame', `${figures.firstFrameMs.toFixed(0)} ms after the page began loading`);
  const canvas = await evaluate('({w: Module.canvas.width, h: Module.canvas.height, cw: Module.canvas.clientWidth, ch: Module.canvas.clientHeight, dpr: devicePixelRatio})');
  check(canvas.w === Math.round(canvas.cw * canvas.dpr) && canvas.h === Math.round(canvas.ch * canvas.dpr) && canvas.ch === 844,
    'the canvas fills the page at the device pixel ratio', JSON.stringify(canvas));

  const board = await tappableCubes(30000);
  await sleep(500);
  console.log(`screenshot: ${await screenshot('first-frame.png')}`);
  check(board.dump.tray.length === 0, 'a new game starts with an empty tray', JSON.stringify(board.dump.tray));
  check(board.dump.tutorial?.playTut === true && board.dump.tutorial?.StepTut === 0, 'a new game starts the tutorial', JSON.stringify(board.dump.tutorial));

  // The tutorial takes only the cube its hand points at: touch the cubes in turn until one is taken.
  let first = null;
  let tray = [];
  for (const cube of board.cubes) {
    await touch(cube.point);
    tray = (await dump()).tray;
    if (tray.length > 0) {
      first = cube;
      break;
    }
  }
  check(first !== null, 'a touch takes the tutorial\'s first cube', first ? `cell ${first.cell}` : 'no touch took a cube');
  first = first ?? { cell: -1 };
  check(tray.length === 1 && tray[0].id === first.cell, `a touch on cell ${first.cell} puts that cube in the tray`, JSON.stringify(tray));

  // The rest of the tutorial: its other cubes, then a drag on the board. Its end is stored.
  for (let round = 0; round < 10; ++round) {
    const d = await dump();
    if (d.tutorial.StepTut >= 3) break;
    for (const cube of (await tappableCubes(10000)).cubes) {
      await touch(cube.point);
      if ((await dump()).tutorial.StepTut > d.tutorial.StepTut) break;
    }
  }
  const savesBefore = (await evaluate('Module.marlowin.saves()')).count;
  await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 195, y: 590, id: 1 }] });
  await frames(4);
  await page('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 215, y: 590, id: 1 }] });
  await frames(4);
  await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await frames(2);
  const before = await dump();
  check(before.tutorial.playTut === false && before.prefs.Tutorial?.value === 1, 'the tutorial ends with a drag, and its end is stored',
    JSON.stringify({ tutorial: before.tutorial, stored: before.prefs.Tutorial }));
  const saves = await savesSettled(savesBefore);
  figures.saveMs = saves.lastMs;
  figures.saveMeanMs = saves.totalMs / saves.count;
  figures.saves = saves.count;
  await screenshot('after-tutorial.png');

  // A save's own cost, without software-rendered frames in between its steps: the frame loop
  // paused, the store's files marked as written, saved five times.
  figures.savePausedMs = await evaluate(`(async () => {
    Module.pauseMainLoop();
    const times = [];
    for (let i = 0; i < 5; ++i) {
      const now = Date.now();
      for (const f of Module.FS.readdir('/data')) if (f.startsWith('prefs.sqlite')) Module.FS.utime('/data/' + f, now, now);
      const begun = performance.now();
      await new Promise((resolve, reject) => Module.FS.syncfs(false, (e) => (e ? reject(e) : resolve())));
      times.push(performance.now() - begun);
    }
    Module.resumeMainLoop();
    times.sort((a, b) => a - b);
    return times[2];
  })()`);

  figures.reloadFirstFrameMs = await load(true);
  await sleep(1000);
  const after = await dump();
  check(after.prefs.Tutorial?.value === 1 && after.tutorial?.playTut === false, 'after a reload the progress came back from IndexedDB: no tutorial',
    JSON.stringify({ tutorial: after.tutorial, stored: after.prefs.Tutorial }));
  const changed = Object.keys(before.prefs).filter((k) => JSON.stringify(before.prefs[k]) !== JSON.stringify(after.prefs[k]));
  check(changed.length === 0, 'and every stored value is as it was', changed.join(', '));
  await screenshot('after-reload.png');

  // The privacy link from the settings panel opens in a new tab (window.open is watched, not run).
  await evaluate("window.__opened = []; window.open = (...a) => { window.__opened.push(a); return null; }; 1");
  const settingsError = await evaluate("Module.marlowin.command('button ButtonSetting')");
  await frames(10);
  const privacyError = await evaluate("Module.marlowin.command('button ButtonPrivacy')");
  const opened = await evaluate('window.__opened');
  check(settingsError === '' && privacyError === '' && opened.length === 1 && /^https?:\/\//.test(opened[0][0]) && opened[0][1] === '_blank',
    'the privacy link opens in a new tab', JSON.stringify({ settingsError, privacyError, opened }));
  await evaluate("Module.marlowin.command('key escape')");
  await frames(10);

  // The frame time of the largest level (the most cubes in the difficulty table).
  const rows = fs.readFileSync(path.join(contentDir, 'difficulty.csv'), 'utf8').trim().split('\n').slice(1).map((l) => l.split(','));
  let largest = null;
  for (const r of rows) {
    if (r[0] !== 'level') continue;
    const cubes = Math.max(...r[2].split('|').map(Number));
    if (!largest || cubes > largest.cubes) largest = { level: Number(r[1]), cubes };
  }
  if (largest) {
    const error = await evaluate(`Module.marlowin.command('level ${largest.level}')`);
    check(error === '', `the largest level (${largest.level}, ${largest.cubes} cubes) loads`, error);
    await sleep(3000);
    const a = (await dump()).web;
    const t0 = Date.now();
    await sleep(3000);
    const b = (await dump()).web;
    const frames = b.frames - a.frames;
    figures.largestLevel = largest;
    figures.largestStepMeanMs = frames > 0 ? (b.stepMsMean * b.frames - a.stepMsMean * a.frames) / frames : null;
    figures.largestFramesPerSecond = (frames * 1000) / (Date.now() - t0);
    check(frames > 0, 'the largest level runs frames', `${frames} frames in ${Date.now() - t0} ms`);
    await screenshot('largest-level.png');
  }

  // Sizes as a server sends them, gzip-compressed.
  for (const f of ['marlowin.wasm', 'marlowin.data', 'marlowin.js', 'index.html']) {
    const bytes = fs.readFileSync(path.join(siteDir, f));
    figures[f] = { bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  }
  figures.testSeconds = (Date.now() - begun) / 1000;
} catch (e) {
  check(false, 'the browser test ran to its end', e.message);
}
// The game's own error lines, uncaught exceptions and aborts (its info lines may mention errors it handled).
const errors = consoleLines.filter((l) => /^exception:|Aborted|\[(error|critical)\]/.test(l));
check(errors.length === 0, 'the page logged no error', errors.slice(0, 5).join(' | '));
fs.writeFileSync(path.join(outDir, 'console.log'), consoleLines.join('\n') + '\n');
fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(`figures: ${JSON.stringify(figures)}`);
console.log(`browser: ${passes} passed, ${failures} failed`);
await finish(failures === 0 ? 0 : 1);
