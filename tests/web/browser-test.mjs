// The browser build in a real browser: Debian's chromium, headless, driven over its DevTools
// protocol (through a pipe, so nothing but node and chromium is needed). It loads the page, waits
// for the first frame, takes a screenshot, takes the tutorial's first cube with a touch, checks the
// tray through the game's own dump, hides the tab (the game pauses, saves, and its clock stands
// still), reloads and checks that the progress came back from IndexedDB. On the way it measures the
// figures the README quotes. Skipped, with a line that says so, where chromium cannot start.
//
// It waits on the game's own state (its dump, its frame count), never on the time a step "should"
// take: software-rendered frames on a busy machine may last seconds. Where the timing of frames
// matters (a tap whose press and release land in two frames), the test holds the page's frame loop
// and runs it frame by frame.
//
//   node tests/web/browser-test.mjs SITE_DIR OUT_DIR [CONTENT_DIR]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const repoDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const [siteDir, outDir, contentDir = path.join(repoDir, 'content')] = process.argv.slice(2);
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

// --- the page served as ./play --web serves it (scripts/serve-web), on the loopback address -----
function startServer(dir = siteDir, port = 0) {
  const child = spawn(process.execPath, [path.join(repoDir, 'scripts/serve-web'), dir, '--port', String(port)],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const exited = new Promise((r) => child.once('exit', r));
  return new Promise((resolve, reject) => {
    let said = '';
    child.stdout.on('data', (c) => {
      said += c;
      const m = /at (http:\/\/\S+)/.exec(said);
      if (m) resolve({ url: m[1], close: async () => { child.kill(); await exited; } });
    });
    child.on('exit', (code) => reject(new Error(`scripts/serve-web ended (${code}): ${said}`)));
  });
}
const servers = [];
let server = await startServer();
servers.push(server);
const url = server.url;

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
const spawnFailed = new Promise((_, reject) => chrome.on('error', (e) => { spawnError = e; reject(e); }));
spawnFailed.catch(() => {});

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
  for (const s of servers) await s.close();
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
  version = await Promise.race([send('Browser.getVersion', {}, undefined, 20000), spawnFailed]);
} catch (e) {
  skip(`chromium did not start (${spawnError ? spawnError.message : e.message}); see ${path.join(outDir, 'chromium.log')}`);
  await new Promise(() => {});
}
console.log(`browser: ${version.product}`);

const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
const page = (method, params) => send(method, params, sessionId);
const consoleLines = [];
const consoleLevels = [];  // each line with the console's level it was logged at
const missingFiles = [];  // what the page asked for and the server did not have
listeners.push((m) => {
  if (m.sessionId !== sessionId) return;
  if (m.method === 'Runtime.consoleAPICalled') {
    const text = m.params.args.map((a) => a.value ?? a.description).join(' ');
    consoleLines.push(text);
    consoleLevels.push({ type: m.params.type, text });
  }
  if (m.method === 'Network.responseReceived' && m.params.response.status >= 400) {
    missingFiles.push(`${m.params.response.status} ${m.params.response.url}`);
  }
  if (m.method === 'Runtime.exceptionThrown') consoleLines.push('exception: ' + JSON.stringify(m.params.exceptionDetails.exception?.description ?? m.params.exceptionDetails.text));
});
await page('Page.enable');
await page('Runtime.enable');
await page('Network.enable');
// A phone held upright: 390 x 844 CSS pixels at a device pixel ratio of 3, with touch.
const phone = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };
await page('Emulation.setDeviceMetricsOverride', phone);
await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });

async function evaluate(expression, timeoutMs = 60000) {
  const r = await send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true }, sessionId, timeoutMs);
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
// Runs `body` on the page in a new tab with these metrics and a script run before the page's own;
// `afterBlank`: the tab has a page before the game in its history. Closes the tab after.
async function inTab(pageUrl, metrics, script, body, afterBlank = false) {
  const tab = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId: id } = await send('Target.attachToTarget', { targetId: tab.targetId, flatten: true });
  const call = (method, params) => send(method, params, id);
  const evaluateIn = async (expression) => {
    const r = await send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true }, id);
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  };
  const waitIn = async (what, expression, timeoutMs) => {
    const until = Date.now() + timeoutMs;
    while (Date.now() < until) {
      try {
        const v = await evaluateIn(expression);
        if (v !== null && v !== undefined && v !== false) return v;
      } catch {}
      await sleep(100);
    }
    throw new Error(`timed out after ${timeoutMs} ms waiting for ${what} in a tab of its own`);
  };
  try {
    await call('Page.enable');
    await call('Runtime.enable');
    await call('Emulation.setDeviceMetricsOverride', metrics);
    await call('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    if (script) await call('Page.addScriptToEvaluateOnNewDocument', { source: script });
    if (afterBlank) await call('Page.navigate', { url: 'data:text/html,<p>before</p>' });
    await call('Page.navigate', { url: pageUrl });
    return await body({ call, evaluate: evaluateIn, waitFor: waitIn });
  } finally {
    await send('Target.closeTarget', { targetId: tab.targetId });
  }
}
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
// The board cubes a touch can take now, with where to touch them (CSS pixels): once play has
// started (the cubes have landed; a press before that is not the game's to take).
async function tappableCubes(timeoutMs) {
  const until = Date.now() + timeoutMs;
  let last = 'no level in the dump';
  while (Date.now() < until) {
    const d = await dump();
    if (!d.level?.started) {
      last = `play has not started (${JSON.stringify(d.level?.holds ?? null)})`;
      await sleep(200);
      continue;
    }
    const grid = d.level.grid ?? [];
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
  // Software-rendered frames on a busy machine may take seconds each; the bound is for a stuck page.
  await waitFor(`${count} frames`, `Module.marlowin.dump().web.frames >= ${start + count}`, 30000 + count * 10000);
}

// The page's frame loop held by the test: while it is held no frame runs, and the events sent
// meanwhile reach the game together in the next frame.
const holdFrames = () => evaluate('Module.pauseMainLoop(), 1');
const releaseFrames = () => evaluate('Module.resumeMainLoop(), 1');
// Runs exactly `count` frames of a held loop and holds it again; the frame count after them.
function stepFrames(count) {
  return evaluate(`new Promise((resolve) => {
    let left = ${count};
    Module.postMainLoop = () => {
      if (--left > 0) return;
      Module.postMainLoop = undefined;
      Module.pauseMainLoop();
      resolve(Module.marlowin.dump().web.frames);
    };
    Module.resumeMainLoop();
  })`, 30000 + count * 10000);
}

// A quick tap on the point. With `split`, the tap of a slow device: the finger comes down at the
// end of a long frame and lifts just after it, so that the press lands in one frame and the release
// in the next, both frames 0.3 s long (the loop is held that long before each). Without, press and
// release land in one frame. Returns the frames they landed in, as the game saw them.
async function touch({ x, y }, { split = false } = {}) {
  const longFrame = () => sleep(300);
  await holdFrames();
  if (split) await longFrame();
  await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  if (split) await stepFrames(1);
  await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  if (split) await longFrame();
  await stepFrames(1);
  await releaseFrames();
  const { pressFrame, releaseFrame } = (await dump()).web;
  if (releaseFrame - pressFrame !== (split ? 1 : 0))
    throw new Error(`a touch was meant to land in ${split ? 'two frames' : 'one frame'}, but landed in frames ${pressFrame} and ${releaseFrame}`);
  await frames(2);
  return { pressFrame, releaseFrame };
}
// Waits until more than `after` saves of the data folder are done and none is running or asked for.
async function savesSettled(after) {
  return waitFor('the data folder saved', `Module.dataSaves.count > ${after} && !Module.dataSaves.busy && !Module.dataSaves.again && Module.dataSaves`, 20000);
}

// The levels of the difficulty table: kind, id, cubes, pictures, win rate, clock seconds (empty
// for a level without a clock), ...
const levelRows = fs.readFileSync(path.join(contentDir, 'difficulty.csv'), 'utf8').trim().split('\n').slice(1)
  .map((l) => l.split(',')).filter((r) => r[0] === 'level');

const figures = {};
try {
  const begun = Date.now();
  figures.firstFrameMs = await load(false);
  figures.laterAtFirstFrame = await evaluate('Object.assign({}, Module.laterFiles, { fill: undefined })');
  check(true, 'the page drew its first frame', `${figures.firstFrameMs.toFixed(0)} ms after the page began loading`);
  // Drawn at the device pixel ratio within the page's budget: at most its ratio and its pixels.
  const canvas = await evaluate('({w: Module.canvas.width, h: Module.canvas.height, cw: Module.canvas.clientWidth, ch: Module.canvas.clientHeight, dpr: devicePixelRatio, budget: Module.pixelBudget})');
  const ratio = Math.min(canvas.dpr, canvas.budget.maxRatio, Math.sqrt(canvas.budget.maxPixels / (canvas.cw * canvas.ch)));
  check(canvas.ch === 844 && canvas.w === Math.round(canvas.cw * ratio) && canvas.h === Math.round(canvas.ch * ratio) &&
    ratio < canvas.dpr && canvas.w * canvas.h <= canvas.budget.maxPixels * 1.01,
    'the canvas fills the page within the page\'s pixel budget', JSON.stringify(canvas));

  // Vibrations are watched (navigator.vibrate replaced by a recorder) from here on.
  await evaluate('window.__vibrations = []; navigator.vibrate = (ms) => { window.__vibrations.push(ms); return true; }; 1');
  const board = await tappableCubes(120000);
  console.log(`screenshot: ${await screenshot('first-frame.png')}`);
  check(board.dump.tray.length === 0, 'a new game starts with an empty tray', JSON.stringify(board.dump.tray));
  check(board.dump.tutorial?.playTut === true && board.dump.tutorial?.StepTut === 0, 'a new game starts the tutorial', JSON.stringify(board.dump.tutorial));

  // The tutorial takes only the cube its hand points at: touch the cubes in turn until one is taken.
  // Each touch is a slow device's quick tap, its press and release in two long frames.
  let first = null;
  let tray = [];
  for (const cube of board.cubes) {
    await touch(cube.point, { split: true });
    tray = (await dump()).tray;
    if (tray.length > 0) {
      first = cube;
      break;
    }
  }
  check(first !== null, 'a quick touch over two long frames takes the tutorial\'s first cube', first ? `cell ${first.cell}` : 'no touch took a cube');
  first = first ?? { cell: -1 };
  check(tray.length === 1 && tray[0].id === first.cell, `a touch on cell ${first.cell} puts that cube in the tray`, JSON.stringify(tray));
  const vibrations = await evaluate('window.__vibrations');
  check(vibrations.length >= 1 && vibrations.every((ms) => ms > 0), 'taking a cube vibrates through navigator.vibrate', JSON.stringify(vibrations));

  // The rest of the tutorial: its other cubes (touches in one frame), then a finger held on the
  // board and dragged. Its end is stored.
  for (let round = 0; round < 10; ++round) {
    const d = await dump();
    if (d.tutorial.StepTut >= 3) break;
    for (const cube of (await tappableCubes(30000)).cubes) {
      await touch(cube.point);
      if ((await dump()).tutorial.StepTut > d.tutorial.StepTut) break;
    }
  }
  const savesBefore = (await evaluate('Module.marlowin.saves()')).count;
  await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 195, y: 590, id: 1 }] });
  // Held until the game counts it as a hold (half a second of its time), however long that takes.
  await waitFor('the held finger to end the tutorial', 'Module.marlowin.dump().tutorial.playTut === false', 60000).catch(() => {});
  await page('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 215, y: 590, id: 1 }] });
  await frames(2);
  await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await frames(2);
  const before = await dump();
  check(before.tutorial.playTut === false && before.prefs.Tutorial?.value === 1, 'the tutorial ends with a held drag, and its end is stored',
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
  await frames(2);
  const after = await dump();
  check(after.prefs.Tutorial?.value === 1 && after.tutorial?.playTut === false, 'after a reload the progress came back from IndexedDB: no tutorial',
    JSON.stringify({ tutorial: after.tutorial, stored: after.prefs.Tutorial }));
  const changed = Object.keys(before.prefs).filter((k) => JSON.stringify(before.prefs[k]) !== JSON.stringify(after.prefs[k]));
  check(changed.length === 0, 'and every stored value is as it was', changed.join(', '));
  await screenshot('after-reload.png');

  // The puzzle pictures are not in the first load: none is fetched until the collection opens.
  const laterBefore = await evaluate('Object.assign({}, Module.laterFiles, { fill: undefined })');
  const puzzleError = await evaluate("Module.marlowin.command('button ButtonPuzzle')");
  await frames(10);
  const laterAfter = await evaluate('Object.assign({}, Module.laterFiles, { fill: undefined })');
  await screenshot('collection.png');
  // (Here the service worker's copy has them all by now: the page put them in place from it, with
  // no request to the server, and the collection reads them.)
  check(figures.laterAtFirstFrame?.done === 0 && laterBefore.wanted > 0 && laterBefore.done === laterBefore.fromCopy && puzzleError === '' &&
    laterAfter.done === laterAfter.wanted && laterAfter.failed === 0,
    'the puzzle pictures are not in the first load, nor asked of the server before the collection opens',
    JSON.stringify({ atFirstFrame: figures.laterAtFirstFrame, puzzleError, laterBefore, laterAfter }));
  await evaluate("Module.marlowin.command('key escape')");
  // Back on the home screen once its buttons have come back in.
  await frames(40);

  // The privacy link from the settings panel opens in a new tab (window.open is watched, not run).
  await evaluate("window.__opened = []; window.open = (...a) => { window.__opened.push(a); return null; }; 1");
  const settingsError = await evaluate("Module.marlowin.command('button ButtonSetting')");
  await frames(40);
  const privacyError = await evaluate("Module.marlowin.command('button ButtonPrivacy')");
  const opened = await evaluate('window.__opened');
  check(settingsError === '' && privacyError === '' && opened.length === 1 && /^https?:\/\//.test(opened[0][0]) && opened[0][1] === '_blank',
    'the privacy link opens in a new tab', JSON.stringify({ settingsError, privacyError, opened }));
  await evaluate("Module.marlowin.command('key escape')");
  await frames(40);

  // The tab hidden behind another one, in a level with a clock and a cube in the tray: the game is
  // paused at once and writes its level down (the tray, the clock as it stood), the data folder is
  // saved although no frame runs, and the clock stands still while the tab is away: no frames, and
  // the first frame back moves it by at most one frame.
  const timedLevel = Number(levelRows.find((r) => r[5] !== '')?.[1] ?? 0);
  // The settings were opened over the home screen and closed back to it: its play button leaves it.
  if ((await dump()).screens?.home?.shown) await evaluate("Module.marlowin.command('button OnButtonContinue')");
  await frames(40);
  const levelError = await evaluate(`Module.marlowin.command('level ${timedLevel}')`);
  await touch((await tappableCubes(120000)).cubes[0].point);
  const clockFrom = (await dump()).counters.TimePush;
  await frames(2);
  const shown = await dump();
  const savesShown = (await evaluate('Module.marlowin.saves()')).count;
  const other = await send('Target.createTarget', { url: 'about:blank' });
  await send('Target.activateTarget', { targetId: other.targetId });
  const hidden = await waitFor('the game paused in the hidden tab',
    'document.hidden && Module.marlowin.dump().web.paused && Module.marlowin.dump()', 30000);
  const hiddenSaves = await savesSettled(savesShown);
  // Nothing is awaited here but time going by: a hidden tab must stay still for it.
  await sleep(2000);
  const stillHidden = await dump();
  check(shown.counters.TimePush > clockFrom && stillHidden.web.frames === hidden.web.frames &&
    stillHidden.counters.TimePush === hidden.counters.TimePush,
    'a hidden tab runs no frames and its clock stands still',
    JSON.stringify({ clockRan: [clockFrom, shown.counters.TimePush], hiddenFrames: [hidden.web.frames, stillHidden.web.frames],
      hiddenClock: [hidden.counters.TimePush, stillHidden.counters.TimePush] }));
  const trayText = hidden.tray.map((c) => `${c.id}|${c.value}|${c.slot}`).join(';');
  check(levelError === '' && hidden.level.number === timedLevel && hidden.tray.length === 1 && hidden.prefs.CachedLevel?.value === timedLevel &&
    hidden.prefs.CachedLevelSelect?.value === trayText && Math.abs((hidden.prefs.TimeGame?.value ?? NaN) - hidden.counters.TimePush) < 1e-3 &&
    hiddenSaves.count > savesShown && hiddenSaves.failed === 0,
    'hiding the tab pauses the game: its level, tray and clock are written and saved to IndexedDB',
    JSON.stringify({ levelError, level: hidden.level.number, tray: trayText, clock: hidden.counters.TimePush, stored: hidden.prefs.TimeGame,
      cached: hidden.prefs.CachedLevel, cachedTray: hidden.prefs.CachedLevelSelect, saves: hiddenSaves.count }));
  await evaluate('window.__firstFrameBack = null; Module.postMainLoop = () => { Module.postMainLoop = undefined; window.__firstFrameBack = Module.marlowin.dump(); }, 1');
  await send('Target.activateTarget', { targetId });
  await send('Target.closeTarget', { targetId: other.targetId });
  const back = await waitFor('the first frame back', 'window.__firstFrameBack', 60000);
  check(back.web.paused === false && back.counters.TimePush - hidden.counters.TimePush <= 1 / 3 + 1e-3,
    'a shown tab resumes the game, and its clock goes on from where it stood',
    JSON.stringify({ paused: back.web.paused, clock: [hidden.counters.TimePush, back.counters.TimePush] }));

  // The frame time of the largest level (the most cubes in the difficulty table).
  let largest = null;
  for (const r of levelRows) {
    const cubes = Math.max(...r[2].split('|').map(Number));
    if (!largest || cubes > largest.cubes) largest = { level: Number(r[1]), cubes };
  }
  if (largest) {
    const error = await evaluate(`Module.marlowin.command('level ${largest.level}')`);
    check(error === '', `the largest level (${largest.level}, ${largest.cubes} cubes) loads`, error);
    await tappableCubes(120000);
    // Turning: a finger on the board swept to and fro for three seconds of the page's time.
    await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 120, y: 560, id: 1 }] });
    const a = (await dump()).web;
    const t0 = Date.now();
    for (let i = 0; Date.now() - t0 < 3000; ++i) {
      await page('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 195 + 90 * Math.sin(i / 6), y: 560, id: 1 }] });
      await sleep(16);
    }
    const b = (await dump()).web;
    const seconds = (Date.now() - t0) / 1000;
    await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const ran = b.frames - a.frames;
    figures.largestLevel = largest;
    figures.largestCanvas = await evaluate('[Module.canvas.width, Module.canvas.height]');
    figures.largestStepMeanMs = ran > 0 ? (b.stepMsMean * b.frames - a.stepMsMean * a.frames) / ran : null;
    figures.largestTurningFramesPerSecond = ran / seconds;
    check(ran > 0, 'the largest level runs frames while it turns', `${ran} frames in ${seconds.toFixed(1)} s`);
    await screenshot('largest-level.png');
  }

  // The WebGL context lost and given back: the game goes on while it is away, then every GL object
  // is made again, the frames are drawn again (a screenshot of them is no blank page), and a touch
  // still takes a cube.
  {
    await evaluate(`Module.marlowin.command('level ${timedLevel}')`);
    const before = (await tappableCubes(120000)).dump;
    await evaluate("window.__lose = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context'); window.__lose.loseContext(), 1");
    await waitFor('the context lost', 'Module.marlowin.dump().web.contextLosses === 1', 20000);
    const lostAt = (await dump()).web.frames;
    await frames(3);
    const duringLoss = await dump();
    await evaluate('window.__lose.restoreContext(), 1');
    await waitFor('the context back', 'Module.marlowin.dump().web.contextRestores === 1', 20000);
    await frames(3);
    const shot = fs.statSync(await screenshot('after-context-restored.png')).size;
    const cubes = await tappableCubes(60000);
    await touch(cubes.cubes[0].point);
    const after = await dump();
    check(duringLoss.web.frames > lostAt && after.tray.length === before.tray.length + 1 && shot > 20000,
      'a lost WebGL context is given back: the game goes on, draws again, and a touch takes a cube',
      JSON.stringify({ framesWhileLost: duringLoss.web.frames - lostAt, tray: [before.tray.length, after.tray.length], screenshotBytes: shot }));
  }

  // Installable: the browser finds nothing missing (manifest, icons, service worker).
  await waitFor('the service worker', 'navigator.serviceWorker.ready.then((r) => !!r.active)', 60000);
  const installability = await page('Page.getInstallabilityErrors');
  check(installability.installabilityErrors.length === 0, 'the page is installable', JSON.stringify(installability.installabilityErrors));
  const manifest = await page('Page.getAppManifest');
  check(manifest.errors.length === 0 && /"display": "standalone"/.test(manifest.data) && /maskable/.test(manifest.data),
    'the manifest has no errors', JSON.stringify(manifest.errors));

  // Offline: the server stopped, a reload starts the game from the service worker's copy, with
  // the progress of before.
  await server.close();
  await page('Page.reload', {});
  await waitFor('the first frame offline', 'typeof Module !== "undefined" && Module.firstFrameMs', 120000);
  await frames(2);
  const offline = await dump();
  // Every puzzle picture read now, from the service worker's copy.
  await waitFor('the pictures from the copy', 'Module.laterFiles.fromCopy === Module.laterFiles.wanted', 30000).catch(() => {});
  const later = await evaluate(`(() => {
    const sizes = MARLOWIN_BUILD.later.map((f) => Module.FS.readFile('/content/' + f.replace(/^later\\//, '')).length);
    return Object.assign({ smallest: Math.min(...sizes) }, Module.laterFiles, { fill: undefined });
  })()`);
  check(offline.prefs.Tutorial?.value === 1 && offline.web.frames > 2 && later.wanted > 0 && later.done === later.wanted && later.failed === 0 && later.smallest > 1000,
    'with the server gone, a reload starts the game from its offline copy, the puzzle pictures too',
    JSON.stringify({ frames: offline.web.frames, holds: offline.level?.holds, tutorial: offline.prefs.Tutorial, later }));

  // Pages that cannot have everything, each in a tab of its own on a server of its own (a fresh
  // origin: no saved data, no service worker), with a script run before the page's own.
  server = await startServer();
  servers.push(server);
  const cases = [
    { name: 'without IndexedDB the game starts, without saving, and says so (and a picture it reads is fetched then)',
      script: "Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });", started: true, notice: /Progress is not kept/,
      fresh: true },
    { name: 'where IndexedDB refuses, the game starts, without saving, and says so',
      script: "IDBFactory.prototype.open = function () { throw new DOMException('refused by the test', 'SecurityError'); };", started: true, notice: /Progress is not kept/ },
    { name: 'without WebGL 2 the page says so, and what to try',
      script: "const real = HTMLCanvasElement.prototype.getContext; HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return /webgl/.test(kind) ? null : real.call(this, kind, ...rest); };",
      started: false, message: /WebGL 2.*Try/ },
    { name: 'and a browser speaking French is told so in French',
      script: "Object.defineProperty(navigator, 'languages', { get: () => ['fr-FR', 'fr'] }); " +
        "const real = HTMLCanvasElement.prototype.getContext; HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return /webgl/.test(kind) ? null : real.call(this, kind, ...rest); };",
      started: false, message: /^Ce navigateur ne peut pas afficher le jeu/ },
  ];
  for (const c of cases) {
    const result = await inTab(server.url, phone, c.script, async (tab) => {
      if (!c.started) {
        await tab.waitFor('the page\'s message', 'window.marlowinPage && window.marlowinPage.message', 30000);
        return tab.evaluate("({ message: marlowinPage.message, shown: getComputedStyle(document.getElementById('message')).display, started: typeof Module !== 'undefined' && !!Module.firstFrameMs })");
      }
      await tab.waitFor('the first frame', 'typeof Module !== "undefined" && Module.firstFrameMs', 120000);
      await tab.waitFor('play', 'Module.marlowin.dump().level?.started', 120000);
      // A puzzle picture read by the game comes from the server there and then at a fresh origin
      // (the first case), from the service worker's copy after.
      return tab.evaluate("({ notice: marlowinPage.notice, shown: !document.getElementById('notice').hidden, off: Module.dataSaves.off, started: true, " +
        "picture: Module.FS.readFile('/content/Puzzle/Picture0.png').length, fetched: Module.laterFiles.done - Module.laterFiles.fromCopy })");
    });
    const ok = result.started === c.started && (c.notice ? c.notice.test(result.notice) && result.shown && !!result.off &&
      result.picture > 1000 && (!c.fresh || result.fetched >= 1)
      : c.message.test(result.message) && result.shown === 'flex');
    check(ok, c.name, JSON.stringify(result));
  }

  // A new build: a visit runs the build it has kept and fetches the new one behind it (the old
  // cache is dropped once the new one is complete), and the next visit runs the new build. The new
  // build is this one under another name, served on the same address from a copy of the site.
  {
    const updateServer = await startServer();
    const port = new URL(updateServer.url).port;
    const newSite = fs.mkdtempSync(path.join(os.tmpdir(), 'marlowin-site-'));
    fs.cpSync(siteDir, newSite, { recursive: true });
    const oldVersion = /version: '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(siteDir, 'build.js'), 'utf8'))[1];
    const newVersion = oldVersion.split('').reverse().join('');
    for (const f of ['build.js', 'sw.js']) {
      fs.writeFileSync(path.join(newSite, f), fs.readFileSync(path.join(siteDir, f), 'utf8').replaceAll(oldVersion, newVersion));
      for (const ext of ['.br', '.gz']) fs.rmSync(path.join(newSite, f + ext), { force: true });
    }
    let newServer = null;
    const result = await inTab(updateServer.url, phone, '', async (tab) => {
      const visit = async () => {
        await tab.waitFor('the first frame', 'typeof Module !== "undefined" && Module.firstFrameMs', 120000);
        return tab.evaluate('MARLOWIN_BUILD.version');
      };
      const first = await visit();
      await tab.waitFor('the service worker', 'navigator.serviceWorker.ready.then((r) => !!r.active)', 60000);
      await updateServer.close();
      newServer = await startServer(newSite, port);
      await tab.call('Page.reload', {});
      const second = await visit();
      const caches = await tab.waitFor('the new build kept', `caches.keys().then((k) => k.length === 1 && k[0] === 'marlowin-${newVersion}' && k)`, 120000)
        .catch(async (e) => {
          const state = await tab.evaluate(`Promise.all([caches.keys(), navigator.serviceWorker.getRegistration().then((r) =>
            ({ active: r?.active?.state, waiting: r?.waiting?.state, installing: r?.installing?.state }))])`);
          throw new Error(`${e.message}; caches and worker ${JSON.stringify(state)}`);
        });
      await tab.call('Page.reload', {});
      const third = await visit();
      return { visits: [first, second, third], caches };
    }).catch((e) => ({ error: e.message }));
    if (newServer) await newServer.close();
    fs.rmSync(newSite, { recursive: true, force: true });
    check(result.visits?.join() === [oldVersion, oldVersion, newVersion].join(), 'a new build is fetched on a visit and runs from the next',
      JSON.stringify({ oldVersion, newVersion, ...result }));
  }

  // A phone held sideways: the page asks for it upright, and a swipe that starts on a band beside
  // the game stays on the page (no swipe back, no scrolling).
  {
    const sideways = { width: 844, height: 390, deviceScaleFactor: 3, mobile: true };
    const result = await inTab(server.url, sideways, '', async (tab) => {
      await tab.waitFor('the first frame', 'typeof Module !== "undefined" && Module.firstFrameMs', 120000);
      const start = await tab.evaluate('({ href: location.href, history: history.length })');
      for (const [from, to] of [[20, 420], [824, 420]]) {
        await tab.call('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from, y: 200, id: 1 }] });
        for (let i = 1; i <= 8; ++i) {
          await tab.call('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: from + ((to - from) * i) / 8, y: 200, id: 1 }] });
          await sleep(16);
        }
        await tab.call('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      }
      await sleep(500);
      return tab.evaluate(`({ start: ${JSON.stringify(start)}, href: location.href, scroll: [scrollX, scrollY, visualViewport.offsetLeft, visualViewport.scale],
        band: getComputedStyle(document.elementFromPoint(20, 200)).touchAction, turn: getComputedStyle(document.getElementById('turn')).display,
        turnText: document.getElementById('turn').textContent.trim() })`);
    }, true);
    check(result.href === result.start.href && result.scroll.join() === '0,0,0,1' && result.band === 'none',
      'a sideways swipe from a band beside the game stays on the page', JSON.stringify(result));
    check(result.turn === 'flex' && /Turn your phone upright/.test(result.turnText), 'a phone held sideways is asked to turn upright', JSON.stringify(result));
  }

  // The server sends each file of the first load in the encoding the browser asks for, as the
  // file's own bytes once decoded, and nothing outside the site. The first load's size as sent.
  const get = (name, encoding) => new Promise((resolve, reject) => {
    http.get(server.url + name, { headers: { 'Accept-Encoding': encoding } }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, coding: res.headers['content-encoding'] ?? 'identity', body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
  const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, identity: (b) => b };
  const firstLoad = ['index.html', 'build.js', 'loader.js', 'manifest.webmanifest', 'favicon.ico', 'icons/icon-192.png',
    'marlowin.js', 'marlowin.wasm', 'marlowin.data'];
  const wrong = [];
  figures.firstLoad = { raw: 0, gzip: 0, br: 0 };
  for (const f of firstLoad) {
    const bytes = fs.readFileSync(path.join(siteDir, f));
    figures.firstLoad.raw += bytes.length;
    for (const [asked, coding] of [['br, gzip', 'br'], ['gzip', 'gzip'], ['', 'identity']]) {
      const r = await get(f, asked);
      const expected = f.endsWith('.png') ? 'identity' : coding;
      if (r.status !== 200 || r.coding !== expected || !decode[r.coding](r.body).equals(bytes)) wrong.push(`${f} (${asked || 'none'}): ${r.status} ${r.coding}`);
      if (asked === 'br, gzip') figures.firstLoad.br += r.body.length;
      if (asked === 'gzip') figures.firstLoad.gzip += r.body.length;
    }
  }
  for (const f of ['..%2f..%2fetc%2fpasswd', '%2e%2e/%2e%2e/etc/passwd', 'marlowin.wasm.br']) {
    const r = await get(f, 'br');
    if (r.status !== 404) wrong.push(`${f}: ${r.status}`);
  }
  check(wrong.length === 0, 'the server sends the precompressed files with their encoding, and nothing outside the site', wrong.join('; '));
  for (const f of ['marlowin.wasm', 'marlowin.data', 'marlowin.js', 'index.html']) {
    const bytes = fs.readFileSync(path.join(siteDir, f));
    figures[f] = { bytes: bytes.length, gzip: fs.statSync(path.join(siteDir, f + '.gz')).size, br: fs.statSync(path.join(siteDir, f + '.br')).size };
  }
  figures.testSeconds = (Date.now() - begun) / 1000;
} catch (e) {
  check(false, 'the browser test ran to its end', e.message);
}
// The game's own error lines, uncaught exceptions and aborts (its info lines may mention errors it handled).
check(missingFiles.length === 0, 'the page asked for no file the site does not have (favicon included)', missingFiles.slice(0, 5).join(', '));
const misleveled = consoleLevels.filter((l) => (/\[info\]/.test(l.text) && l.type !== 'log') || (/\[warning\]/.test(l.text) && l.type !== 'warning'));
check(consoleLevels.some((l) => /\[info\]/.test(l.text)) && misleveled.length === 0, 'the game\'s log lines reach the console at their own level',
  misleveled.slice(0, 3).map((l) => `${l.type}: ${l.text}`).join(' | '));
const errors = consoleLines.filter((l) => /^exception:|Aborted|\[(error|critical)\]/.test(l));
check(errors.length === 0, 'the page logged no error', errors.slice(0, 5).join(' | '));
fs.writeFileSync(path.join(outDir, 'console.log'), consoleLines.join('\n') + '\n');
fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(`figures: ${JSON.stringify(figures)}`);
console.log(`browser: ${passes} passed, ${failures} failed`);
await finish(failures === 0 ? 0 : 1);
