#!/usr/bin/env node
// One trip played in the page, in a fresh headless Chromium (an empty
// profile, so an empty save, as the desktop's benchmark starts): loads
// URL?seed=1&trip=TRIP&finish=F&passes=N, waits until the page's game has
// played the trip on exact frame steps, and prints what the page reported:
// "renderer NAME" then the trip's lines ("screen ...", "trip ...").
//
//   node bench/web_frames.js --url http://127.0.0.1:PORT/ [--trip shift] [--finish 1]
//        [--passes 1] [--chromium /usr/bin/chromium] [--timeout-s 900]
//        [--viewport 1136x768] [--shots DIR]
//
// With --shots, a picture of the page goes to DIR each time another screen
// shows (a look at the page at a phone's or a tablet's size during a trip).
//
// Chromium runs its animation frames as fast as the frames come (no wait
// for a refresh), as the desktop's window presents without vsync.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const options = {
  url: '', trip: 'shift', finish: '1', passes: '1', chromium: '/usr/bin/chromium', 'timeout-s': '900',
  viewport: '1136x768', shots: '',
};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
if (!options.url) {
  console.error('web_frames: give --url of the served site');
  process.exit(2);
}

const [W, H] = options.viewport.split('x').map(Number);

async function screenOf(page) {
  const answer = await page.evaluate(() => {
    const p = window.playshop;
    return p && p.state.contentReady ? p.ask('scene') : '';
  });
  return answer.trim().replace(/^scene /, '');
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'playshop-web-frames-'));
  const args = ['--headless', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--disable-gpu-vsync', '--disable-frame-rate-limit',
    '--autoplay-policy=no-user-gesture-required', '--window-size=' + W + ',' + H, '--user-data-dir=' + profile];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: options.chromium, args, headless: true, defaultViewport: null });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: W, height: H, deviceScaleFactor: 1 });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    const query = 'seed=1&trip=' + encodeURIComponent(options.trip) + '&finish=' + options.finish +
      '&passes=' + options.passes;
    await page.goto(options.url + '?' + query, { waitUntil: 'load' });
    const started = Date.now(), end = started + Number(options['timeout-s']) * 1000;
    const over = () => page.evaluate(() => Boolean(window.playshop && window.playshop.state.trip));
    let lastScreen = '', shots = 0;
    if (options.shots) fs.mkdirSync(options.shots, { recursive: true });
    while (!(await over())) {
      if (Date.now() > end) throw new Error('the trip did not end within ' + options['timeout-s'] + ' s');
      if (options.shots) {
        const screen = await screenOf(page);
        if (screen && screen !== lastScreen) {
          lastScreen = screen;
          await new Promise((r) => setTimeout(r, 300));  // into its entrance
          const now = await screenOf(page);  // the trip runs faster than real time
          const file = path.join(options.shots, String(++shots).padStart(2, '0') + '-' + W + 'x' + H + '-' + now + '.png');
          await page.screenshot({ path: file });
        }
      }
      await new Promise((r) => setTimeout(r, options.shots ? 100 : 500));
    }
    const seconds = (Date.now() - started) / 1000;
    const { renderer, trip } = await page.evaluate(() => ({
      renderer: window.playshop.state.renderer || 'unknown', trip: window.playshop.state.trip,
    }));
    if (/^failed /.test(trip)) throw new Error('the trip in the page went wrong: ' + trip.trim());
    if (errors.length) console.error('web_frames: the page printed errors:\n  ' + errors.join('\n  '));
    process.stdout.write('renderer ' + renderer + '\n' + trip + 'page seconds ' + seconds.toFixed(1) + '\n');
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error('web_frames: ' + e.message);
  process.exit(1);
});
