// The browser build played in headless Chromium, as a phone would: the page is served on
// loopback, the main screen must come up, PLAY is tapped with real touch events at the button's
// pixels, the joystick is dragged, the bot plays a stage (?autoplay), and a reload must still show
// the coins won. Screenshots and figures (transfer size, start time, fps) go to --out.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { tmpdir } from 'node:os';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const buildDir = path.resolve(args.build || 'build/web');
const outDir = path.resolve(args.out || 'build/web-test');
const chromium = process.env.LURK_CHROMIUM || args.chromium || '/usr/bin/chromium';
const here = path.dirname(new URL(import.meta.url).pathname);
const VIEW = { width: 540, height: 960 };
const SIZE_LIMIT = 6 * 1000 * 1000;

fs.mkdirSync(outDir, { recursive: true });
const results = [];
const figures = {};
const log = (...a) => console.log('web-test:', ...a);

function check(name, ok, detail = '') {
  results.push({ name, ok });
  log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ' — ' + detail : ''}`);
  return ok;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(what, fn, timeoutMs, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
    await sleep(everyMs);
  }
}

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(here, '../../scripts/web-serve'), '--dir', buildDir, '--port', '0', '--quiet'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.setEncoding('utf8');
    server.stdout.once('data', (line) => resolve({ server, url: line.trim().split('\n')[0] }));
  });
}

function transferSizes() {
  let total = 0;
  const files = {};
  for (const f of ['index.html', 'lurk.js', 'lurk.wasm', 'lurk.data']) {
    const raw = fs.readFileSync(path.join(buildDir, f));
    const gz = zlib.gzipSync(raw, { level: 6 }).length;
    files[f] = { bytes: raw.length, gzip: gz };
    total += gz;
  }
  return { files, total };
}

// In the page: where a finger must go to tap `path` (CSS pixels), or null when it would not reach it.
async function aim(page, uiPath) {
  return page.evaluate((p) => {
    if (!window.lurk.started || typeof Module === 'undefined' || !Module._lurk_aim_tap) return null;
    const xy = Module._malloc(8);
    const ok = Module.ccall('lurk_aim_tap', 'number', ['string', 'number'], [p, xy]);
    const px = Module.HEAPF32[xy >> 2];
    const py = Module.HEAPF32[(xy >> 2) + 1];
    Module._free(xy);
    if (!ok) return null;
    const c = Module.canvas;
    const r = c.getBoundingClientRect();
    return { x: r.left + (px / c.width) * r.width, y: r.top + (1 - py / c.height) * r.height };
  }, uiPath);
}

const uiText = (page, uiPath) =>
  page.evaluate((p) => (window.lurk.started ? Module.ccall('lurk_ui_text', 'string', ['string'], [p]) : ''), uiPath);

// Frames the page draws in `ms`: the game's loop runs on the page's animation frames.
const measureFps = (page, ms) =>
  page.evaluate((span) => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const tick = (now) => {
      frames += 1;
      if (now - start < span) requestAnimationFrame(tick);
      else resolve((frames * 1000) / (now - start));
    };
    requestAnimationFrame(tick);
  }), ms);

const lines = (page) => page.evaluate(() => window.lurk.lines.slice());

async function openGame(page, url, label) {
  await page.goto(url, { waitUntil: 'load' });
  await until(`${label}: the game to start`, () => page.evaluate(() => window.lurk.started), 120000);
}

async function mainScreen(page, label) {
  const at = await until(`${label}: the main screen's PLAY button`, () => aim(page, 'Canvas/MainScreen/PlayButton'), 120000);
  const ms = await page.evaluate(() => performance.now());
  return { at, ms };
}

async function flushed(page) {
  // The data folder's copy to IndexedDB runs in the background: wait for it to settle.
  await until('the save to reach IndexedDB', () => page.evaluate(() => !!Module.lurkFlushIdle && Module.lurkFlushIdle()), 20000);
}

async function run() {
  const sizes = transferSizes();
  figures.transfer = sizes;
  check('the download is under 6 MB gzipped', sizes.total < SIZE_LIMIT, `${(sizes.total / 1e6).toFixed(2)} MB`);

  const { server, url } = await startServer();
  const userDataDir = fs.mkdtempSync(path.join(tmpdir(), 'lurk-chromium-'));
  const flags = [
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--disable-default-apps', '--disable-features=Translate,MediaRouter',
    // As a phone's browser: sound only after a gesture.
    '--autoplay-policy=user-gesture-required',
    // Headless tabs never hide on their own; this keeps the timers of a backgrounded one honest too.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  ];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');  // Chromium refuses to start as root without it
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: flags, userDataDir });
  try {
    const page = await browser.newPage();
    await page.setViewport({ ...VIEW, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    page.on('pageerror', (e) => log('page error:', e.message));

    // 1. First visit: the main screen, then PLAY tapped with a real touch.
    await openGame(page, url, 'first visit');
    const first = await mainScreen(page, 'first visit');
    figures.startToMainScreenMs = Math.round(first.ms);
    check('the main screen comes up', true, `${(first.ms / 1000).toFixed(2)} s from navigation`);
    await sleep(1500);  // let the menu's entrance settle for the picture
    await page.screenshot({ path: path.join(outDir, 'main.png') });
    figures.fpsMenu = Math.round(await measureFps(page, 3000));
    const coinsBefore = parseInt(await uiText(page, 'Canvas/CoinDisplay/Number'), 10) || 0;

    const audioBefore = await page.evaluate(() => Module.lurkAudioState());
    const play = await aim(page, 'Canvas/MainScreen/PlayButton');
    await page.touchscreen.tap(play.x, play.y);
    await until('the main screen to give way after the PLAY tap', async () => !(await aim(page, 'Canvas/MainScreen/PlayButton')), 10000);
    check('a touch on PLAY leaves the main screen', true);
    const audioAfter = await page.evaluate(() => Module.lurkAudioState());
    // Headless Chromium may let audio run without a gesture whatever the policy says; then only
    // the state after the touch can be checked.
    if (audioBefore.includes('running')) log('note: this Chromium runs audio before any gesture');
    check('audio runs after the first touch', audioAfter.length > 0 && audioAfter.every((s) => s === 'running'),
      `before ${JSON.stringify(audioBefore)}, after ${JSON.stringify(audioAfter)}`);

    // In the stage: a "GET READY" button may stand first; then the joystick is dragged.
    await sleep(3000);
    const ready = await aim(page, 'Canvas/InGame/PlayButton');
    if (ready) await page.touchscreen.tap(ready.x, ready.y);
    await sleep(1500);
    const cx = VIEW.width / 2;
    const cy = VIEW.height * 0.7;
    await page.touchscreen.touchStart(cx, cy);
    for (let i = 1; i <= 20; i += 1) {
      await page.touchscreen.touchMove(cx + i * 4, cy - i * 5);
      await sleep(50);
    }
    figures.fpsPlay = Math.round(await measureFps(page, 3000));
    await page.screenshot({ path: path.join(outDir, 'play.png') });
    await page.touchscreen.touchEnd();
    const played = await lines(page);
    check('the stage runs under the finger', figures.fpsPlay > 0 && !played.some((l) => /Aborted|page error/.test(l)),
      `${figures.fpsPlay} fps in play`);

    // 2. A hidden page pauses the game and saves it.
    const session = await page.target().createCDPSession();
    await session.send('Emulation.setFocusEmulationEnabled', { enabled: false }).catch(() => {});
    const other = await browser.newPage();
    await other.bringToFront();
    await sleep(1000);
    const hiddenSeen = await page.evaluate(() => document.visibilityState);
    await page.bringToFront();
    await sleep(1000);
    await other.close();
    const pauseLines = (await lines(page)).filter((l) => l.includes('[App] The page is'));
    if (hiddenSeen === 'hidden') {
      check('a hidden page pauses the game and a shown one resumes it',
        pauseLines.some((l) => l.includes('hidden')) && pauseLines.some((l) => l.includes('visible')), pauseLines.join(' | '));
    } else {
      log('note: this headless Chromium keeps background tabs visible; the pause on hiding was not exercised');
    }

    // 3. The bot plays a stage; its coins must survive a reload.
    await openGame(page, `${url}?autoplay=win&stages=1`, 'bot visit');
    const ended = await until('the bot to finish its stage',
      () => page.evaluate(() => (window.lurk.ended === null ? null : { code: window.lurk.ended })), 420000, 500).then((e) => e.code);
    fs.writeFileSync(path.join(outDir, 'bot.log'), (await lines(page)).join('\n') + '\n');
    const botLines = await lines(page);
    const resultLine = botLines.find((l) => l.startsWith('result: '));
    const sessionLine = botLines.find((l) => l.startsWith('session: '));
    log(resultLine || '(no result line)');
    log(sessionLine || '(no session line)');
    const coinsAfter = sessionLine ? parseInt(/coins=(\d+)/.exec(sessionLine)[1], 10) : -1;
    check('the bot plays a stage to its end', ended === 0 && !!resultLine && !!sessionLine, `exit ${ended}`);
    check('the stage earns coins', coinsAfter > coinsBefore, `${coinsBefore} → ${coinsAfter}`);
    await flushed(page);

    await openGame(page, url, 'reload');
    await mainScreen(page, 'reload');
    const shown = await until('the coin display to settle', async () => {
      const t = await uiText(page, 'Canvas/CoinDisplay/Number');
      return parseInt(t, 10) === coinsAfter ? t : null;
    }, 15000).catch(() => uiText(page, 'Canvas/CoinDisplay/Number'));
    check('a reload keeps the coins', parseInt(shown, 10) === coinsAfter, `shown ${shown}, saved ${coinsAfter}`);
    await page.screenshot({ path: path.join(outDir, 'reload.png') });
    fs.writeFileSync(path.join(outDir, 'reload.log'), (await lines(page)).join('\n') + '\n');
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
}

const started = Date.now();
try {
  await run();
} catch (e) {
  check('the browser run completes', false, e.message);
}
figures.seconds = Math.round((Date.now() - started) / 1000);
fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
log(`figures: ${(figures.transfer?.total / 1e6).toFixed(2)} MB gzipped, main screen after ${figures.startToMainScreenMs} ms, ` +
  `${figures.fpsMenu} fps menu, ${figures.fpsPlay} fps play (SwiftShader, ${VIEW.width}x${VIEW.height})`);
const failed = results.filter((r) => !r.ok).length;
console.log(`web-test: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
