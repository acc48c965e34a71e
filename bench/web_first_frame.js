#!/usr/bin/env node
// The page's start on loopback with an empty cache, RUNS times: each run a
// fresh headless Chromium with an empty profile loads build/web (served by
// scripts/serve-web on 127.0.0.1) until the rest of the content is in. Prints
// each run, then min and median of: navigation to the first title frame, the
// boot script's start to that frame, navigation to all content in, and the
// bytes transferred before the first title frame and in all (resource
// timing's transferSize, as the browser test counts them). With --mbps the
// page's network is held to that many megabits a second down (and a quarter
// of it up) with --rtt-ms of round trip, as a phone's connection would be.
//
//   NODE_PATH=build/web-deps/node/node_modules node bench/web_first_frame.js
//       [--runs 7] [--site build/web] [--mbps 10 --rtt-ms 60] [--chromium /usr/bin/chromium]
//
// Builds nothing: build the web site first (./run web, or cmake --build --preset web).
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..');
const options = { runs: '7', site: path.join(root, 'build', 'web'), chromium: '/usr/bin/chromium', mbps: '', 'rtt-ms': '0' };
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts', 'serve-web'), '--port', '0', '--quiet',
      '--root', options.site], { stdio: ['ignore', 'pipe', 'ignore'] });  // a browser closed mid-transfer is no news
    server.stdout.on('data', (data) => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(data));
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', (code) => reject(new Error('the server stopped (' + code + ')')));
  });
}

async function coldLoad(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'playshop-first-frame-'));
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: options.chromium, headless: true, userDataDir: profile,
    args, defaultViewport: null });
  try {
    const page = (await browser.pages())[0] || (await browser.newPage());
    await page.setViewport({ width: 1180, height: 820, hasTouch: true, isMobile: true });
    if (options.mbps) {
      const bytesPerSecond = Number(options.mbps) * 1e6 / 8;
      const session = await page.createCDPSession();
      await session.send('Network.enable');
      await session.send('Network.emulateNetworkConditions', { offline: false, latency: Number(options['rtt-ms']),
        downloadThroughput: bytesPerSecond, uploadThroughput: bytesPerSecond / 4 });
    }
    await page.goto(url + '?ads=none&seed=1', { waitUntil: 'load' });
    await page.waitForFunction(() => window.playshop && window.playshop.state.contentReady, { timeout: 60000 });
    return await page.evaluate(() => {
      const first = window.playshop.state.firstFrameAt;
      const all = [performance.getEntriesByType('navigation')[0]].concat(performance.getEntriesByType('resource'));
      const sum = (list) => list.reduce((n, e) => n + (e.transferSize || 0), 0);
      return { toTitleMs: first, bootToTitleMs: window.playshop.state.firstFrameMs, allInMs: performance.now(),
        bytesBeforeTitle: sum(all.filter((e) => e.responseEnd <= first)), bytesInAll: sum(all) };
    });
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

function minMedian(values) {
  const v = values.slice().sort((a, b) => a - b);
  const n = v.length;
  return [v[0], n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2];
}

async function main() {
  const { server, url } = await serve();
  const loadBefore = fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
  const runs = [];
  try {
    for (let i = 0; i < Number(options.runs); i++) {
      const run = await coldLoad(url);
      runs.push(run);
      console.log(`run ${i + 1}: title ${run.toTitleMs.toFixed(0)} ms (boot ${run.bootToTitleMs.toFixed(0)} ms), ` +
        `all in ${run.allInMs.toFixed(0)} ms; ${run.bytesBeforeTitle} bytes before the title, ${run.bytesInAll} in all`);
    }
  } finally {
    server.kill();
  }
  const loadAfter = fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
  const site = path.relative(root, path.resolve(options.site));
  const network = options.mbps ? `, network ${options.mbps} Mbit/s and ${options['rtt-ms']} ms round trip` : ', loopback';
  console.log(`${runs.length} cold loads of ${site.startsWith('..') ? options.site : site}${network}; load average before / after: ${loadBefore} / ${loadAfter}`);
  console.log('min / median');
  for (const [key, label, unit] of [['toTitleMs', 'navigation to the first title frame', 'ms'],
    ['bootToTitleMs', 'boot script to the first title frame', 'ms'], ['allInMs', 'navigation to all content in', 'ms'],
    ['bytesBeforeTitle', 'transferred before the first title frame', 'MB'], ['bytesInAll', 'transferred in all', 'MB']]) {
    const [min, median] = minMedian(runs.map((r) => r[key]));
    const show = (x) => (unit === 'MB' ? (x / 1e6).toFixed(3) : x.toFixed(0));
    console.log(`  ${label.padEnd(42)} ${show(min).padStart(8)} ${show(median).padStart(8)} ${unit}`);
  }
}

main().catch((e) => {
  console.error('web_first_frame: ' + (e && e.message || e));
  process.exit(1);
});
