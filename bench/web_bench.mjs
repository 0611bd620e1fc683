// The web build's figures, for scripts/bench:
//   node bench/web_bench.mjs SITE_DIR [LOADS]
// the size of every file of the site, raw and gzipped (the .wasm, the first pack and the rest);
// the first frame after navigation on loopback (median of LOADS fresh loads, default 5); and the
// frame rate in headless chromium (SwiftShader) on a level and on colouring at a phone's size.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const [siteDir, loadsArg] = process.argv.slice(2);
const loads = Number(loadsArg || 5);
const puppeteer = createRequire(path.join(process.env.ZENTLE_NODE_MODULES, 'x.js'))('puppeteer-core');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

// ---- Sizes
const files = [];
(function walk(dir) {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) walk(p);
    else if (!e.name.endsWith('.txt')) files.push(p);
  }
})(siteDir);
let raw = 0, gz = 0, firstGz = 0;
const rows = [];
for (const f of files.sort()) {
  const data = fs.readFileSync(f);
  const z = zlib.gzipSync(data, { level: 9 }).length;
  raw += data.length;
  gz += z;
  const rel = path.relative(siteDir, f);
  if (rel === 'zentle.wasm' || rel === 'packs/first.data' || rel === 'zentle.js' || rel === 'index.html' || rel === 'packs/packs.json') firstGz += z;
  rows.push(`  ${rel.padEnd(22)} ${mb(data.length).padStart(10)} ${mb(z).padStart(10)} gzipped`);
}
console.log(rows.join('\n'));
const wasmGz = zlib.gzipSync(fs.readFileSync(path.join(siteDir, 'zentle.wasm')), { level: 9 }).length;
console.log(`web: zentle.wasm ${mb(wasmGz)} gzipped (budget 1.5 MB)`);
console.log(`web: the site ${mb(raw)}, ${mb(gz)} gzipped; before the first frame (page, .js, .wasm, first pack) ${mb(firstGz)} gzipped`);

// ---- The browser
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json', '.txt': 'text/plain' };
const scripts = {
  'level.txt': 'wait 6\nlevel 2\nwait 4\n',
  'coloring.txt': 'wait 6\nload Coloring\nwait 4\nexpect scene Coloring\n',
};
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  if (scripts[name]) { res.writeHead(200, { 'Content-Type': 'text/plain' }); res.end(scripts[name]); return; }
  const file = path.join(siteDir, name);
  if (name.includes('..') || !fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;
const userDir = fs.mkdtempSync(path.join(os.tmpdir(), 'zentle-bench-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${userDir}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args, protocolTimeout: 120000 });
const viewport = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
try {
  const firsts = [];
  for (let i = 0; i < loads; i++) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    let first = null;
    page.on('console', (m) => { const r = /^zentle: first frame at (\d+) ms$/.exec(m.text()); if (r) first = Number(r[1]); });
    await page.goto(`${base}?profile=first${i}`);
    const end = Date.now() + 30000;
    while (first === null && Date.now() < end) await sleep(20);
    firsts.push(first);
    await page.close();
  }
  const sorted = firsts.filter((x) => x !== null).sort((a, b) => a - b);
  console.log(`web: first frame after navigation ${sorted[Math.floor(sorted.length / 2)]} ms (median of ${loads}: ${firsts.join(', ')}; budget 1000 ms)`);
  for (const [what, script] of [['a level', 'level.txt'], ['colouring', 'coloring.txt']]) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    let done = false;
    page.on('console', (m) => { if (/^zentle: exit 0$/.test(m.text())) done = true; });
    await page.goto(`${base}?profile=fps${script}&script=${script}`);
    const end = Date.now() + 60000;
    while (!done && Date.now() < end) await sleep(50);
    // The game's loop runs once per animation frame: frames counted over five seconds.
    const fps = await page.evaluate(() => new Promise((r) => {
      let n = 0; const t0 = performance.now();
      (function tick() { n++; if (performance.now() - t0 < 5000) requestAnimationFrame(tick); else r(n / ((performance.now() - t0) / 1000)); })();
    }));
    console.log(`web: ${what} in headless chromium (SwiftShader, 1170x2532): ${fps.toFixed(1)} frames a second`);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(userDir, { recursive: true, force: true });
}
