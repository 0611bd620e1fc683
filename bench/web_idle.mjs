// Idle processor time of headless chromium playing the web build: the whole browser (every process
// of its profile) over 8 s, from 22 s after the page opened with no input (10 s past the rest).
// usage: NODE_MODULES=build/web/node/node_modules node bench/web_idle.mjs URL LABEL
//   URL e.g. http://127.0.0.1:8080/?profile=idle (the tutorial) or ...&script=home.txt (a file
//   beside index.html holding "load Home")
import { createRequire } from 'module';
import fs from 'fs';
const require = createRequire(process.env.NODE_MODULES + '/');
const puppeteer = require('puppeteer-core');
const [url, label] = process.argv.slice(2);
const dir = fs.mkdtempSync(require('os').tmpdir() + '/zentle-web-idle-');
const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--user-data-dir=' + dir];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', args, headless: 'new' });
const page = await browser.newPage();
await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
await page.goto(url);
await new Promise(r => setTimeout(r, 22000));
function cpu() {
  let t = 0;
  for (const p of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(p)) continue;
    try {
      const cmd = fs.readFileSync(`/proc/${p}/cmdline`, 'utf8');
      if (!cmd.includes(dir)) continue;  // this browser's processes only
      const f = fs.readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ');
      t += Number(f[11]) + Number(f[12]);
    } catch {}
  }
  return t / 100;
}
const c0 = cpu(), t0 = Date.now();
await new Promise(r => setTimeout(r, 8000));
const c1 = cpu(), t1 = Date.now();
console.log(`${label}: ${(100 * (c1 - c0) / ((t1 - t0) / 1000)).toFixed(1)} % of a core`);
await browser.close();
fs.rmSync(dir, { recursive: true, force: true });
