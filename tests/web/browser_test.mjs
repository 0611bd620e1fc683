// The web build in a real browser: Debian's chromium, headless, driven through puppeteer-core.
//
//   node browser_test.mjs SITE_DIR OUT_DIR
//
// Serves SITE_DIR (and the scripts beside this file) on 127.0.0.1 with the data packs after the
// first held back, then, with a phone (390 x 844, pixel ratio 3, touch) and a desktop viewport:
// the first frame and the page's errors, the tutorial played with real touches with only the
// first pack there, the packs let through, level 1 to its result screen, the progress kept over a
// reload and over closing and reopening the browser, a second tab refused, the sound running
// after the first touch, a link opening a new tab, Escape as back. Screenshots go to OUT_DIR.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const [siteDir, outDir] = process.argv.slice(2);
if (!siteDir || !outDir) {
  console.error('usage: node browser_test.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
// puppeteer-core as npm installed it for this test (run_browser_test.sh), in ZENTLE_NODE_MODULES.
const puppeteer = createRequire(path.join(process.env.ZENTLE_NODE_MODULES || path.join(here, 'node_modules'), 'x.js'))('puppeteer-core');
fs.mkdirSync(outDir, { recursive: true });

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- The server: the site, the test scripts, and packs held back until released.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.txt': 'text/plain', '.data': 'application/octet-stream' };
let holding = true;
const held = [];
const served = [];
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  const name = decodeURIComponent(url.pathname).replace(/^\/+/, '') || 'index.html';
  if (name.split('/').some((part) => part === '..' || part.startsWith('.'))) { res.writeHead(404); res.end(); return; }
  const script = path.join(here, 'scripts', name);
  const file = !name.includes('/') && fs.existsSync(script) ? script : path.join(siteDir, name);
  if (!fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404); res.end(); return; }
  const send = () => {
    served.push(name);
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  };
  if (holding && name.startsWith('packs/') && name.endsWith('.data') && name !== 'packs/first.data') held.push(send);
  else send();
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;
function release() {
  holding = false;
  while (held.length) held.shift()();
}

// ---- The browser
const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'zentle-chromium-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required', `--user-data-dir=${profileDir}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const launch = () => puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
  protocolTimeout: 120000 });

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const desktop = { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false };

// A page that keeps what the game writes to the console, and the page's errors.
async function openPage(browser, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.lines = [];
  page.errors = [];
  page.on('console', (m) => {
    const text = m.text();
    page.lines.push(text);
    if (m.type() === 'error' && !/favicon|WebGL|GL Driver|swiftshader/i.test(text)) page.errors.push('console: ' + text);
  });
  page.on('pageerror', (e) => page.errors.push('page: ' + e.message));
  page.on('requestfailed', (r) => {
    // A reload cancels what the page was still fetching; that is no fault of the page.
    if (r.failure()?.errorText !== 'net::ERR_ABORTED') page.errors.push('request: ' + r.url() + ' ' + (r.failure()?.errorText || ''));
  });
  page.cdp = await page.createCDPSession();
  return page;
}

async function waitLine(page, pattern, ms, from = 0) {
  const end = Date.now() + ms;
  for (;;) {
    const i = page.lines.findIndex((l, n) => n >= from && pattern.test(l));
    if (i >= 0) return page.lines[i];
    if (Date.now() > end) return null;
    await sleep(50);
  }
}

// Loads the page with a script; resolves to its exit status and the lines it printed.
async function runScript(page, profile, script, ms = 90000) {
  const from = page.lines.length;
  await page.goto(`${base}?profile=${profile}&script=${script}`, { waitUntil: 'load' });
  const exit = await waitLine(page, /^zentle: exit \d+$/, ms, from);
  const lines = page.lines.slice(from).filter((l) => l.startsWith('zentle: ')).map((l) => l.slice(8));
  return { status: exit ? Number(exit.split(' ').pop()) : null, lines };
}

// Canvas units (1080 x 1920, y up) to the page's CSS pixels, as the game letterboxes.
async function toPage(page, [x, y]) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  const s = Math.min(r.width / 1080, r.height / 1920);
  return { x: r.left + (r.width - 1080 * s) / 2 + x * s, y: r.top + (r.height - 1920 * s) / 2 + (1920 - y) * s };
}

async function touchDrag(page, from, to, steps = 20) {
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= steps; i++) {
    await sleep(25);
    const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
  }
  await sleep(50);
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function touchTap(page, p) {
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  await sleep(80);
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function mouseDrag(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 20 });
  await page.mouse.up();
}

function positions(lines) {
  return lines.filter((l) => /^-?[\d.]+ -?[\d.]+$/.test(l)).map((l) => l.split(' ').map(Number));
}

async function shot(page, name) {
  const file = path.join(outDir, name + '.png');
  await page.screenshot({ path: file });
  console.log('     screenshot ' + file);
}

async function playTutorial(page, drag) {
  const where = positions(page.tutorialLines);
  for (let i = 0; i + 1 < where.length; i += 2) {
    await drag(page, await toPage(page, where[i]), await toPage(page, where[i + 1]));
    await sleep(1500);
  }
  const end = Date.now() + 8000;
  while (Date.now() < end && (await page.evaluate(() => Module.zentlePage.active('GameCanvas/TutorialObj'))) !== false) await sleep(200);
  return page.evaluate(() => Module.zentlePage.active('GameCanvas/TutorialObj'));
}

try {
  let browser = await launch();

  // 1. The first frame, with only the first pack served.
  let page = await openPage(browser, phone);
  let run = await runScript(page, 'phone', 'tutorial_where.txt');
  page.tutorialLines = run.lines;
  check(run.status === 0, `phone: the tutorial's script ran (exit ${run.status}): ${run.lines.join(' | ')}`);
  const first = page.lines.find((l) => /^zentle: first frame at \d+ ms$/.test(l));
  check(first !== undefined, `phone: the first frame is on the canvas (${first})`);
  check(served.filter((n) => n.endsWith('.data')).join() === 'packs/first.data', `phone: only the first pack came before play (${served.filter((n) => n.endsWith('.data')).join()})`);
  const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height, c.clientWidth, c.clientHeight]; });
  check(canvas[0] === 390 * 3 && canvas[1] === 844 * 3, `phone: the canvas is sharp at the pixel ratio (${canvas[0]}x${canvas[1]} pixels for ${canvas[2]}x${canvas[3]})`);
  const scroll = await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).touchAction);
  check(scroll === 'none', `phone: the canvas takes touches for itself (touch-action ${scroll})`);
  await shot(page, 'phone-first-frame');

  // 2. The tutorial with real touches, the other packs still held back; the sound starts.
  const tutorialLeft = await playTutorial(page, touchDrag);
  check(tutorialLeft === false, 'phone: the tutorial was played to its end with touches, on the first pack alone');
  const still = await page.evaluate(() => [scrollX, scrollY, visualViewport ? visualViewport.scale : 1,
    getComputedStyle(document.body).userSelect || getComputedStyle(document.body).webkitUserSelect]);
  check(still[0] === 0 && still[1] === 0 && still[2] === 1 && still[3] === 'none',
    `phone: the drags neither scrolled nor zoomed the page, and nothing on it can be selected (${still.join(', ')})`);
  const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
  check(audio === 'running', `phone: the sound runs after the first touch (audio context ${audio})`);
  await sleep(4500);  // the level's own loading picture, shown between the tutorial and level 1
  await shot(page, 'phone-tutorial-done');
  check(held.length > 0, `phone: the background fetch of the next pack was held back meanwhile (${held.length} waiting)`);
  release();
  const packsIn = await waitLine(page, /^zentle: pack runner ready/, 30000);
  check(packsIn !== null, 'phone: the packs held back arrived once let through');
  check(page.errors.length === 0, `phone: no errors on the page (${page.errors.join('; ')})`);

  // A scene whose pack has not come waits for it, with the loading bar on the page.
  holding = true;
  let spa = await openPage(browser, phone);
  run = await runScript(spa, 'spa', 'spa_where.txt');
  check(run.status === 0, `phone: home, with the spa's pack held back (exit ${run.status})`);
  const [spaCell] = positions(run.lines);
  if (spaCell) await touchTap(spa, await toPage(spa, spaCell));
  await sleep(1500);
  const barShown = await spa.evaluate(() => !document.getElementById('loading').hidden);
  const stillHome = await spa.evaluate(() => Module.zentlePage.scene());
  check(barShown && stillHome === 'Home', `phone: while the spa's pack is missing the loading bar shows (${barShown}) over ${stillHome}`);
  await shot(spa, 'phone-spa-pack-missing');
  release();
  let end = Date.now() + 20000;
  while (Date.now() < end && (await spa.evaluate(() => Module.zentlePage.scene())) !== 'Spa') await sleep(200);
  const spaScene = await spa.evaluate(() => Module.zentlePage.scene());
  const barGone = await spa.evaluate(() => document.getElementById('loading').hidden);
  check(spaScene === 'Spa' && barGone, `phone: once the pack is in, the spa opens (${spaScene}) and the bar goes (${barGone})`);
  await sleep(1500);
  await shot(spa, 'phone-spa-opened');
  check(spa.errors.length === 0, `phone: no errors on the page (${spa.errors.join('; ')})`);
  await spa.close();

  // 3. Level 1 to its result screen.
  run = await runScript(page, 'phone', 'level1.txt', 180000);
  check(run.status === 0, `phone: level 1 was finished and its result screen shows (exit ${run.status}) ${run.lines.filter((l) => !/^pack|first frame/.test(l)).join(' | ')}`);
  await sleep(2500);  // the result screen finishes coming in
  await shot(page, 'phone-level1-result');

  // 4. A reload keeps the progress.
  run = await runScript(page, 'phone', 'progress.txt');
  check(run.status === 0, `phone: the progress is kept over a reload (exit ${run.status}) ${run.lines.slice(-3).join(' | ')}`);

  // A second tab of the same profile is refused, with a message.
  const second = await openPage(browser, phone);
  await second.goto(`${base}?profile=phone`, { waitUntil: 'load' });
  await sleep(3000);
  const message = await second.evaluate(() => { const m = document.getElementById('message'); return m && !m.hidden ? m.textContent : ''; });
  check(/in use by another Zentle tab/.test(message), `a second tab on the profile says so: "${message}"`);
  const secondStarted = second.lines.some((l) => /first frame/.test(l));
  check(!secondStarted, 'a second tab on the profile does not start the game');
  await second.close();

  // 5. Closing the browser and opening it again on its profile folder keeps the progress.
  await browser.close();
  browser = await launch();
  page = await openPage(browser, phone);
  run = await runScript(page, 'phone', 'progress.txt');
  check(run.status === 0, `phone: the progress is kept after the browser was closed and opened again (exit ${run.status})`);

  // A stored file damaged from outside: what still reads is kept, as on the desktop, and the
  // damaged file is set aside beside it.
  await page.evaluate(() => {
    const file = '/zentle/phone/prefs.txt';
    const lines = new TextDecoder().decode(FS.readFile(file)).split('\n');
    lines.splice(2, 0, 'i\tCoins\tnot a number', '\u0001garbage');
    FS.writeFile(file, lines.join('\n'));
    Module.zentlePage.flush();
  });
  await sleep(500);
  run = await runScript(page, 'phone', 'progress.txt');
  const setAside = await page.evaluate(() => FS.readdir('/zentle/phone').filter((n) => n.startsWith('prefs.txt.corrupt-')));
  check(run.status === 0 && setAside.length === 1,
    `phone: a damaged prefs.txt keeps what still reads (exit ${run.status}) and is set aside (${setAside.join(', ')})`);

  // 6. A link opens a new tab; Escape is back.
  run = await runScript(page, 'phone', 'home_where.txt');
  check(run.status === 0, `phone: home (exit ${run.status})`);
  const like = positions(run.lines)[0];
  const newTab = new Promise((r) => browser.once('targetcreated', (t) => r(t.url())));
  if (like) await touchTap(page, await toPage(page, like));
  const opened = await Promise.race([newTab, sleep(5000).then(() => null)]);
  check(opened !== null, `phone: the social link opened a new tab (${opened})`);
  await page.bringToFront();
  await sleep(500);
  // Sharing saves the picture and offers it as a download; the panel has no folder to open.
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'zentle-downloads-'));
  const browserCdp = await browser.target().createCDPSession();
  await browserCdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  const shareButton = positions(run.lines)[1];
  if (shareButton) await touchTap(page, await toPage(page, shareButton));
  let got = [];
  const by = Date.now() + 10000;
  while (Date.now() < by && !(got = fs.readdirSync(downloads)).includes('screenshot.png')) await sleep(200);
  const size = got.includes('screenshot.png') ? fs.statSync(path.join(downloads, 'screenshot.png')).size : 0;
  check(size > 1000, `phone: the shared picture was offered as a download (${got.join(', ')}, ${size} bytes)`);
  const panel = await page.evaluate(() => [Module.zentlePage.active('SharePanel/Card'), Module.zentlePage.active('SharePanel/Card/OpenFolderBtn')]);
  check(panel[0] === true && panel[1] === false, `phone: the share panel shows without its folder button (${panel.join(', ')})`);
  await sleep(800);
  await shot(page, 'phone-share-panel');
  await page.keyboard.press('Escape');
  await sleep(700);
  const panelAfter = await page.evaluate(() => Module.zentlePage.active('SharePanel/Card'));
  check(panelAfter === false, `phone: Escape closes the share panel (${panelAfter})`);
  fs.rmSync(downloads, { recursive: true, force: true });

  const exitBefore = await page.evaluate(() => Module.zentlePage.active('HomeCanvas/ExitShade'));
  await page.keyboard.press('Escape');
  await sleep(700);
  const exitAfter = await page.evaluate(() => Module.zentlePage.active('HomeCanvas/ExitShade'));
  check(exitBefore === false && exitAfter === true, `phone: Escape is back (home's exit question ${exitBefore} -> ${exitAfter})`);
  await shot(page, 'phone-escape-home');

  // Hidden (another tab in front), the game and its sound pause; shown again, they go on from there.
  const before = page.lines.length;
  const other = await browser.newPage();
  await other.goto('about:blank');
  await other.bringToFront();
  await sleep(1500);
  await page.bringToFront();
  await sleep(1000);
  const turns = page.lines.slice(before).filter((l) => /^Page: (hidden|shown)/.test(l));
  const paused = /^Page: hidden, paused at frame (\d+), sound paused$/.exec(turns[0] || '');
  const resumed = /^Page: shown, resumed at frame (\d+), sound resumed$/.exec(turns[1] || '');
  check(paused && resumed && paused[1] === resumed[1], `phone: a hidden tab pauses the game and its sound (${turns.join(' | ')})`);
  await other.close();

  // The page's fullscreen button, on and off.
  await page.click('#fullscreen');
  await sleep(800);
  const full = await page.evaluate(() => !!document.fullscreenElement);
  await page.click('#fullscreen');
  await sleep(800);
  const windowed = await page.evaluate(() => !document.fullscreenElement);
  check(full && windowed, `phone: the fullscreen button goes fullscreen (${full}) and back (${windowed})`);
  check(page.errors.length === 0, `phone: no errors on the page (${page.errors.join('; ')})`);

  // The desktop: a wide window, the mouse as the finger.
  const wide = await openPage(browser, desktop);
  run = await runScript(wide, 'desktop', 'tutorial_where.txt');
  wide.tutorialLines = run.lines;
  check(run.status === 0, `desktop: the tutorial's script ran (exit ${run.status})`);
  const wideCanvas = await wide.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
  check(wideCanvas[0] === 1280 && wideCanvas[1] === 800, `desktop: the canvas fills the window (${wideCanvas.join('x')})`);
  check((await playTutorial(wide, mouseDrag)) === false, 'desktop: the tutorial was played to its end with the mouse');
  await sleep(4500);
  await shot(wide, 'desktop-tutorial-done');
  check(wide.errors.length === 0, `desktop: no errors on the page (${wide.errors.join('; ')})`);
  // A damaged asset: the message the desktop gives, on the page, and the page lives on.
  const broken = await openPage(browser, phone);
  await broken.setRequestInterception(true);
  broken.on('request', (req) => {
    if (!req.url().endsWith('packs/packs.json')) { req.continue(); return; }
    const m = JSON.parse(fs.readFileSync(path.join(siteDir, 'packs', 'packs.json'), 'utf8'));
    const list = m.packs.first.files;
    const build = list.find((f) => f[0] === 'build.json');
    const png = list.find((f) => f[0].endsWith('.png'));
    build[1] = png[1];  // build.json now holds the start of a picture
    build[2] = Math.min(png[2], 64);
    req.respond({ status: 200, contentType: 'application/json', body: JSON.stringify(m) });
  });
  await broken.goto(`${base}?profile=broken`, { waitUntil: 'load' });
  let shown = '';
  const until = Date.now() + 15000;
  while (!shown && Date.now() < until) {
    shown = await broken.evaluate(() => { const b = document.getElementById('message'); return b && !b.hidden ? b.textContent : ''; });
    if (!shown) await sleep(100);
  }
  check(/^zentle: .*build\.json/.test(shown), `a damaged asset gives the desktop's message on the page: "${shown}"`);
  const alive = await broken.evaluate(() => typeof Module.zentlePage.scene === 'function' && 1 + 1);
  check(alive === 2 && broken.errors.filter((e) => e.startsWith('page:')).length === 0,
    `the page is not aborted by it (${broken.errors.join('; ')})`);
  await shot(broken, 'phone-damaged-asset');
  await broken.close();
  await browser.close();
} catch (e) {
  check(false, 'the test ran to its end: ' + (e && e.stack ? e.stack : e));
} finally {
  server.close();
  fs.rmSync(profileDir, { recursive: true, force: true });
}
console.log(failures === 0 ? 'web.browser: all checks passed' : `web.browser: ${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
