#!/usr/bin/env node
// The web build in a real browser: headless Chromium against build/web served
// on 127.0.0.1 by scripts/serve-web. It plays by DevTools touches from the
// title into mode select and a department and through a whole customer trip
// at the gas station to its coins, checks sound, saving, reloading, saves
// cut short by a crash, a closed tab or a reload, a damaged save, the
// grown-ups' gate and the link out, suspend and resume, offline play, the
// canvas's shape at a phone's and a tablet's size, and runs every script of
// tests/scripts in the page, comparing its answers with the desktop build's
// for the same script and seed.
//
//   node tests/web/browser_test.js [--site build/web] [--desktop build/release/playshop]
//                                  [--out build/web-test] [--chromium /usr/bin/chromium]
'use strict';

const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');
const options = {
  site: path.join(root, 'build', 'web'),
  desktop: path.join(root, 'build', 'release', 'playshop'),
  out: path.join(root, 'build', 'web-test'),
  chromium: '/usr/bin/chromium',
};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];

const W = 1136, H = 768;
const failures = [];
let checks = 0;
function check(ok, what) {
  checks++;
  if (!ok) {
    failures.push(what);
    console.log('FAIL ' + what);
  }
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- The server ------------------------------------------------------------
function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts', 'serve-web'), '--port', '0', '--quiet',
      '--root', options.site], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (data) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(data));
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', (code) => reject(new Error('the server stopped (' + code + ')')));
  });
}

// --- The page --------------------------------------------------------------
const pageErrors = [];
function watch(page, label) {
  page.on('pageerror', (e) => pageErrors.push(label + ': ' + e.message));
  page.on('console', (m) => {
    const text = m.text();
    // The game's own lines that mean something is wrong with its content.
    if (m.type() === 'error' || /does not exist|cannot be decoded|missing image|sound missing|Aborted|cannot read/.test(text))
      pageErrors.push(label + ': ' + text);
  });
}

async function load(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.playshop && window.playshop.state.firstFrameMs !== null, { timeout: 60000 });
  await page.waitForFunction(() => window.playshop.state.contentReady, { timeout: 60000 });
}

const ask = (page, line) => page.evaluate((l) => window.playshop.ask(l), line);
async function scene(page) { return (await ask(page, 'scene')).trim().replace(/^scene /, ''); }
async function saved(page) {
  const line = (await ask(page, 'save')).trim();
  return line === 'save none' ? null : JSON.parse(line.replace(/^save /, ''));
}
// Waits until the screen shows, then as long as its entrance takes.
async function reaches(page, name, ms = 5000) {
  for (let t = 0; t < ms; t += 50) {
    if ((await scene(page)) === name) {
      await sleep(1000);
      return true;
    }
    await sleep(50);
  }
  return false;
}
async function persisted(page) {
  await page.waitForFunction(() => !window.Module.playshopPersisting(), { timeout: 10000 });
}

// Canvas units to the page's CSS pixels.
async function toPage(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { x: r.left + x * r.width / W, y: r.top + y * r.height / H };
}
async function touch(session, page, type, points) {
  const touchPoints = [];
  for (const [x, y, id] of points) {
    const p = await toPage(page, x, y);
    touchPoints.push({ x: p.x, y: p.y, id: id || 0 });
  }
  await session.send('Input.dispatchTouchEvent', { type, touchPoints });
}
async function tap(session, page, x, y) {
  await touch(session, page, 'touchStart', [[x, y]]);
  await sleep(60);
  await touch(session, page, 'touchEnd', []);
  await sleep(250);
}
// The middle of the first shown object of that name.
async function middleOf(page, name) {
  const line = (await ask(page, 'find ' + name)).split('\n').find((l) => l.startsWith('found ') && / visible/.test(l));
  if (!line) return null;
  const [, , , , x0, y0, x1, y1] = line.split(' ');
  return [(Number(x0) + Number(x1)) / 2, (Number(y0) + Number(y1)) / 2];
}

// Asks `probe` every 50 ms until it answers something, for at most `ms`;
// the answer, or null. The page's game runs on real time, so a loaded
// machine only makes the wait longer.
async function until(probe, ms = 20000) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(50)) {
    const answer = await probe();
    if (answer) return answer;
  }
  return null;
}
// Where the first shown object of that name is: its anchor and its middle.
async function placeOf(page, name) {
  const line = (await ask(page, 'find ' + name)).split('\n').find((l) => l.startsWith('found ') && / visible/.test(l));
  if (!line) return null;
  const [x, y, x0, y0, x1, y1] = line.split(' ').slice(2, 8).map(Number);
  return { x, y, middle: [(x0 + x1) / 2, (y0 + y1) / 2] };
}
// A finger put down, moved in steps of about 30 canvas units with a frame's
// time between them, and lifted (unless told).
async function drag(session, page, from, to, lift = true) {
  const steps = Math.max(1, Math.ceil(Math.hypot(to[0] - from[0], to[1] - from[1]) / 30));
  await touch(session, page, 'touchStart', [from]);
  for (let i = 1; i <= steps; i++) {
    await sleep(20);
    await touch(session, page, 'touchMove', [[from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps]]);
  }
  if (lift) {
    await sleep(20);
    await touch(session, page, 'touchEnd', []);
  }
}
// Closes the alert showing by a touch on its button.
async function answerAlert(session, page) {
  const button = await until(() => placeOf(page, 'alert_button'), 5000);
  if (!button) return false;
  await tap(session, page, button.middle[0], button.middle[1]);
  return !!(await until(async () => (await ask(page, 'alert')).trim() === 'alert none', 5000));
}

async function shot(page, name) {
  fs.mkdirSync(options.out, { recursive: true });
  await page.screenshot({ path: path.join(options.out, name + '.png') });
}

// --- The desktop's answers -------------------------------------------------
function desktopAnswers(script) {
  const docs = fs.mkdtempSync(path.join(os.tmpdir(), 'playshop-desktop-'));
  const run = spawnSync(options.desktop, ['--headless', '--seed', '1', '--ads', 'none', '--documents', docs,
    '--script', script], { encoding: 'utf8' });
  fs.rmSync(docs, { recursive: true, force: true });
  return { status: run.status, answers: run.stdout };
}

const WORDS = { one: 1, two: 2, three: 3, four: 4, five: 5, six: 6, seven: 7, eight: 8, nine: 9 };

const GAS_AWARD = 50;
// Plays the gas station as a child does, by touches only, waiting on the live
// game's answers between the moves. Returns the coins seen along the way.
async function gasTrip(session, page, check) {
  const coins = {};
  // Real touch events, not the mouse clicks a browser makes of taps when it
  // thinks it has no touch screen: a drag would never arrive.
  await page.evaluate(() => {
    window.playshop.tripEvents = { touchstart: 0, mousedown: 0 };
    for (const type of Object.keys(window.playshop.tripEvents))
      document.addEventListener(type, () => window.playshop.tripEvents[type]++, true);
  });
  const play = await until(() => placeOf(page, 'button_play'), 5000);
  await tap(session, page, play.middle[0], play.middle[1]);
  check(await reaches(page, 'scene_modes'), 'trip: play opens mode select');
  const gas = await placeOf(page, 'gas');
  await tap(session, page, gas.middle[0], gas.middle[1]);
  const unlock = await until(() => placeOf(page, 'unlock_gas'), 5000);
  check(!!unlock, 'trip: the locked gas station offers its unlock');
  if (!unlock) return coins;
  await tap(session, page, unlock.middle[0], unlock.middle[1]);
  const unlocked = await until(async () => /^alert Unlocked /.test(await ask(page, 'alert')), 5000);
  check(unlocked && await answerAlert(session, page), 'trip: coins unlock the gas station, its alert closed by touch');
  coins.afterUnlock = (await saved(page) || {}).credits;
  await tap(session, page, gas.middle[0], gas.middle[1]);
  check(await reaches(page, 'scene_gas'), 'trip: the gas station opens');
  // Its music came with the second package, after the title.
  const heard = await ask(page, 'sounds');
  check(/^music bg_gaspump\.mp3 /m.test(heard), 'trip: the gas station\'s music plays (' + heard.trim().split('\n').join('; ') + ')');

  // The card answers once it has slid to its place; dragged left it goes in
  // where the hand points.
  const card = await until(async () => {
    const c = await placeOf(page, 'card');
    return c && Math.abs(c.x - 681.6) < 0.5 ? c : null;
  }, 10000);
  check(!!card, 'trip: the card comes to rest');
  if (!card) return coins;
  const held = [card.middle[0] - 20, card.middle[1]];
  await drag(session, page, card.middle, held, false);
  const hand = await until(() => placeOf(page, 'pointing_hand'), 5000);
  check(!!hand, 'trip: holding the card shows the hand at the slot');
  if (!hand) {
    await touch(session, page, 'touchEnd', []);
    return coins;
  }
  await drag(session, page, held, hand.middle);

  // The keypad: the PIN, then enter.
  const keys = await until(async () => {
    const found = {};
    for (const key of ['key_1', 'key_2', 'key_3', 'key_4', 'key_enter']) {
      found[key] = await placeOf(page, key);
      if (!found[key]) return null;
    }
    return found;
  }, 10000);
  check(!!keys, 'trip: the card goes in and the keypad shows');
  if (!keys) return coins;
  for (const key of ['key_1', 'key_2', 'key_3', 'key_4']) await tap(session, page, keys[key].middle[0], keys[key].middle[1]);
  const pin = await until(async () => /text \S+ \S+ 1234$/m.test(await ask(page, 'texts')), 5000);
  check(pin, 'trip: the four digits show as the PIN');
  await tap(session, page, keys.key_enter.middle[0], keys.key_enter.middle[1]);

  // A grade, then the nozzle to the car until the tank is full.
  const grade = await until(() => placeOf(page, 'grade2'), 10000);
  check(!!grade, 'trip: enter offers the fuel grades');
  if (!grade) return coins;
  await tap(session, page, grade.middle[0], grade.middle[1]);
  const nozzle = await placeOf(page, 'nozzle');
  const car = await placeOf(page, 'car');
  await drag(session, page, nozzle.middle, car.middle);
  const full = await until(() => placeOf(page, 'return_text'), 20000);
  check(!!full, 'trip: the nozzle at the car fills the tank');
  if (!full) return coins;

  // Hung up again (held where it shows: at the car most of it is below the
  // screen's bottom edge), the receipt prints and the coins come with an alert.
  const atCar = await placeOf(page, 'nozzle');
  const handle = [atCar.middle[0], Math.min(atCar.middle[1], 600)];
  const pump = await placeOf(page, 'pump');
  await drag(session, page, handle, pump.middle);
  const award = await until(async () => {
    const line = (await ask(page, 'alert')).trim();
    return /^alert Congratulations /.test(line) ? line : null;
  }, 20000);
  check(!!award && award.includes(String(GAS_AWARD)), 'trip: the receipt prints and the award shows (' + award + ')');
  coins.afterTrip = (await saved(page) || {}).credits;
  const events = await page.evaluate(() => window.playshop.tripEvents);
  check(events.touchstart > 10 && events.mousedown === 0, 'trip: played by touch events only (' + JSON.stringify(events) + ')');
  check(coins.afterTrip === coins.afterUnlock + GAS_AWARD,
    `trip: the save's coins grow by ${GAS_AWARD} (${coins.afterUnlock} -> ${coins.afterTrip})`);
  await shot(page, 'tablet-gas-receipt');
  check(await answerAlert(session, page), 'trip: the award\'s alert closes by touch');
  check(await reaches(page, 'scene_menu'), 'trip: the station returns to the title');
  check((await saved(page) || {}).credits === coins.afterTrip, 'trip: paid once');
  return coins;
}

// --- Saves cut short ---------------------------------------------------------
// Each round stores a save with coins of its own and three shops locked, buys
// the shops one after another through the driver on the live game (each
// purchase a save with fewer coins), and ends the tab at another moment of
// those saves: the renderer crashed, the tab closed, or a reload. The page
// opened next must read back a whole save that is one of that round's
// records, and none older than the last the page saw stored.
const SHOPS = [['drug', 1500], ['gas', 1000], ['quick', 1500]];
const ROUND_COINS = 5000;  // plus the round's number, so each round's coins are its own
const ENDINGS = ['crash', 'close', 'reload'];
// Milliseconds after the first purchase at which a round ends its tab: each
// ending at each of these moments, which lie before, among and after the
// writes to the browser's storage.
const END_AFTER = [0, 15, 35, 60, 100, 160, 250];
const ROUNDS = END_AFTER.flatMap((ms) => ENDINGS.map((ending) => ({ ending, ms })));

function roundRecords(round) {
  const records = [{ credits: ROUND_COINS + round, drug: true, gas: true, high_score: {}, quick: true, supermarket: false }];
  for (const [shop, price] of SHOPS) {
    const last = records[records.length - 1];
    records.push({ ...last, credits: last.credits - price, [shop]: false });
  }
  return records;
}

// The purchases, a millisecond or two apart so that one save is often still
// on its way to the browser's storage when the next comes; the console hears
// the coins each time the storage has caught up with the documents folder.
// A reload, when asked for, comes that many milliseconds after the first.
function startPurchases(page, reloadAfter) {
  return page.evaluate((shops, reloadAfter) => {
    const ask = window.playshop.ask;
    Module.onPersisted = () => {
      const text = Module.FS.readFile('/documents/userShopData.json', { encoding: 'utf8' });
      console.log('stored ' + JSON.parse(text).credits);
    };
    ask('goto scene_modes');
    ask('wait 1500');
    const buy = (i) => {
      const [, , x, y] = ask('find ' + shops[i][0]).split(' ');
      ask(`tap ${x} ${y}`);  // the lock's prompt
      ask(`tap ${x} ${y}`);  // its unlock button, in the same place
      ask('press Okay');
      if (i + 1 < shops.length) setTimeout(() => buy(i + 1), i + 1);
    };
    buy(0);
    if (reloadAfter !== null) setTimeout(() => location.reload(), reloadAfter);
  }, SHOPS, reloadAfter);
}

async function interruptedSaves(browser, url, check) {
  const outcomes = {};
  for (const ending of ENDINGS) outcomes[ending] = [0, 0, 0, 0];
  const heard = [];
  const open = async () => {
    const tab = await browser.newPage();
    watch(tab, 'saves');
    tab.on('console', (m) => heard.push(m.text()));
    await tab.setViewport({ width: 1180, height: 820, hasTouch: true, isMobile: true });
    await load(tab, url + '?ads=none');
    return tab;
  };
  let page = await open();
  for (const [round, { ending, ms }] of ROUNDS.entries()) {
    await page.evaluate((record) => {
      Module.FS.writeFile('/documents/userShopData.json', JSON.stringify(record));
      Module.playshopPersist();
    }, roundRecords(round)[0]);
    await persisted(page);
    heard.length = 0;
    if (ending === 'reload') {
      const reloaded = page.waitForNavigation({ waitUntil: 'load' });
      await startPurchases(page, ms);
      await reloaded;
      await page.waitForFunction(() => window.playshop && window.playshop.state.contentReady, { timeout: 60000 });
    } else {
      const session = await page.createCDPSession();
      const crashed = ending === 'crash' ? new Promise((resolve) => page.once('error', resolve)) : null;
      await startPurchases(page, null);
      if (ms) await sleep(ms);
      if (crashed) {
        session.send('Page.crash').catch(() => {});
        await crashed;
      }
      await page.close();
      page = await open();
    }

    const records = roundRecords(round).map((r) => JSON.stringify(r));
    const stored = (await ask(page, 'save')).trim().replace(/^save /, '');
    const stage = records.indexOf(stored);
    const landed = heard.map((l) => /^stored (\d+)$/.exec(l)).filter((m) => m && Number(m[1]) % 100 === round)
      .map((m) => Number(m[1]));
    const aside = await page.evaluate(() => Module.FS.readdir('/documents').filter((n) => /damaged/.test(n)));
    const fresh = heard.some((l) => /fresh save|cannot be read|could not be/.test(l));
    const what = `round ${round}, ${ending} ${ms} ms after the first purchase`;
    check(stage >= 0 && !fresh && aside.length === 0, `${what}: the stored save is one of the round's (${stored})`);
    if (landed.length) {
      check(stage >= 0 && JSON.parse(stored).credits <= Math.min(...landed),
        `${what}: no older than the last stored (${Math.min(...landed)})`);
    }
    if (stage >= 0) outcomes[ending][stage]++;
  }
  await page.close();
  return outcomes;
}

async function main() {
  const { server, url } = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'playshop-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic', '--mute-audio',
    // As on a phone: no sound before a gesture.
    '--autoplay-policy=document-user-activation-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: options.chromium, headless: true, userDataDir: profile,
    args, defaultViewport: null });
  const figures = {};
  try {
    const page = (await browser.pages())[0] || (await browser.newPage());
    watch(page, 'page');
    await page.setViewport({ width: 1180, height: 820, hasTouch: true, isMobile: true });
    const session = await page.createCDPSession();

    // The title, and what reached the page before its first frame and in all.
    const started = Date.now();
    await load(page, url + '?ads=none&seed=1');
    figures.loadedMs = Date.now() - started;
    const bytes = await page.evaluate(() => {
      const first = window.playshop.state.firstFrameAt;
      const nav = performance.getEntriesByType('navigation')[0];
      const all = [nav].concat(performance.getEntriesByType('resource'));
      const sum = (list) => list.reduce((n, e) => n + (e.transferSize || 0), 0);
      return { beforeTitle: sum(all.filter((e) => e.responseEnd <= first)), all: sum(all),
        firstFrameMs: window.playshop.state.firstFrameMs };
    });
    Object.assign(figures, bytes);
    console.log(`title after ${bytes.firstFrameMs.toFixed(0)} ms; ${(bytes.beforeTitle / 1e6).toFixed(2)} MB before it, ${(bytes.all / 1e6).toFixed(2)} MB in all`);
    check(bytes.beforeTitle > 0 && bytes.beforeTitle <= 3e6, 'at most 3 MB before the title (' + bytes.beforeTitle + ')');
    check(bytes.all <= 10e6, 'at most 10 MB in all (' + bytes.all + ')');
    check((await scene(page)) === 'scene_menu', 'the title shows');
    await shot(page, 'tablet-title');

    // The canvas keeps the game's shape, centred in the viewport.
    for (const [w, h] of [[1180, 820], [844, 390], [390, 844]]) {
      await page.setViewport({ width: w, height: h, hasTouch: true, isMobile: true });
      await sleep(150);
      const r = await page.evaluate(() => {
        const b = document.getElementById('canvas').getBoundingClientRect();
        return { left: b.left, top: b.top, width: b.width, height: b.height };
      });
      const fits = Math.abs(r.width / r.height - W / H) < 0.01 && r.width <= w && r.height <= h &&
        (Math.abs(r.width - w) <= 1 || Math.abs(r.height - h) <= 1) &&
        Math.abs(r.left * 2 + r.width - w) <= 2 && Math.abs(r.top * 2 + r.height - h) <= 2;
      check(fits, `the canvas fills ${w}x${h} at 1136:768 (${JSON.stringify(r)})`);
    }
    await page.setViewport({ width: 844, height: 390, hasTouch: true, isMobile: true });
    await sleep(300);
    await shot(page, 'phone-title');
    await page.setViewport({ width: 1180, height: 820, hasTouch: true, isMobile: true });
    await sleep(300);

    // No scrolling, zooming, selection or menu on the game.
    const guarded = await page.evaluate(() => {
      const ev = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      const menuStopped = !document.getElementById('canvas').dispatchEvent(ev);
      return { menuStopped, touchAction: getComputedStyle(document.body).touchAction,
        select: getComputedStyle(document.body).userSelect || getComputedStyle(document.body).webkitUserSelect };
    });
    check(guarded.menuStopped && guarded.touchAction === 'none' && guarded.select === 'none',
      'no context menu, touch gestures or selection (' + JSON.stringify(guarded) + ')');

    // Frame costs (update and drawing) while a child plays from here on.
    await page.evaluate(() => { window.playshop.state.frameCosts = []; });

    // Sound waits for the first touch; the touch plays the game too.
    // (Headless Chromium lets sound start without a gesture; a phone does not.)
    figures.soundBeforeTouch = await page.evaluate(() => Module.SDL2.audioContext.state);
    const play = await middleOf(page, 'button_play');
    await tap(session, page, play[0], play[1]);
    check(await reaches(page, 'scene_modes'), 'a touch on play opens mode select');
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 }).catch(() => {});
    check((await page.evaluate(() => Module.SDL2.audioContext.state)) === 'running', 'the first touch starts the sound');
    await shot(page, 'tablet-modes');

    await tap(session, page, 163, 440);
    check(await reaches(page, 'scene_supermarket_modes'), 'the supermarket opens its departments');
    const department = (await ask(page, 'buttons')).split('\n').find((l) => / level_hit /.test(l));
    check(!!department, 'a department button shows');
    if (department) {
      const [, , , , , x0, y0, x1, y1] = department.split(' ');
      await tap(session, page, (Number(x0) + Number(x1)) / 2, (Number(y0) + Number(y1)) / 2);
      const opened = await reaches(page, 'scene_restock');
      check(opened, 'a department opens (' + department + ')');
      await sleep(800);
      await shot(page, 'tablet-department');
    }

    const costs = await page.evaluate(() => window.playshop.state.frameCosts.slice().sort((a, b) => a - b));
    await page.evaluate(() => { window.playshop.state.frameCosts = null; });
    if (costs.length) {
      figures.playFrames = costs.length;
      figures.playFrameMedianMs = costs[Math.floor(costs.length / 2)];
      figures.playFrameWorstMs = costs[costs.length - 1];
    }

    // The page hidden is the game's suspend: no frames, the sound paused.
    const hide = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await hide(true);
    await sleep(100);
    const framesHidden = await page.evaluate(() => window.playshop.state.frames);
    await sleep(400);
    const hidden = await page.evaluate(() => ({ frames: window.playshop.state.frames, audio: Module.SDL2.audioContext.state }));
    check(hidden.frames === framesHidden && hidden.audio === 'suspended', 'hidden: frames hold, sound paused (' + JSON.stringify(hidden) + ')');
    await hide(false);
    await sleep(400);
    const shown = await page.evaluate(() => ({ frames: window.playshop.state.frames, audio: Module.SDL2.audioContext.state }));
    check(shown.frames > hidden.frames && shown.audio === 'running', 'shown again: frames and sound come back (' + JSON.stringify(shown) + ')');

    // Saved progress: coins put in the store, spent on the drugstore by touch,
    // and both still there after a reload.
    await page.evaluate(() => {
      Module.FS.writeFile('/documents/userShopData.json',
        JSON.stringify({ credits: 2000, drug: true, gas: true, high_score: {}, quick: true, supermarket: false }));
      Module.playshopPersist();
    });
    await persisted(page);
    await load(page, url + '?ads=none');
    check((await saved(page) || {}).credits === 2000, 'stored coins come back after a reload');
    const again = await middleOf(page, 'button_play');
    await tap(session, page, again[0], again[1]);
    await reaches(page, 'scene_modes');
    await tap(session, page, 433, 440);
    await sleep(800);
    await tap(session, page, 433, 440);
    await sleep(800);
    const spent = await saved(page);
    check(spent && spent.drug === false && spent.credits === 500, 'touches unlock the drugstore (' + JSON.stringify(spent) + ')');
    await persisted(page);
    await load(page, url + '?ads=none');
    const back = await saved(page);
    check(JSON.stringify(back) === JSON.stringify(spent), 'the unlocked drugstore comes back after a reload (' + JSON.stringify(back) + ')');

    // A whole customer trip by touch, from the title to the coins: the gas
    // station opened with stored coins, then at the pump the card, the PIN,
    // a fuel grade, the nozzle to the car and back, the receipt and the award.
    // In a tab of its own, which gets the browser's touch events afresh.
    {
      const tab = await browser.newPage();
      watch(tab, 'trip');
      await tab.setViewport({ width: 1180, height: 820, hasTouch: true, isMobile: true });
      const tabSession = await tab.createCDPSession();
      await load(tab, url + '?ads=none');
      await tab.evaluate(() => {
        Module.FS.writeFile('/documents/userShopData.json',
          JSON.stringify({ credits: 1200, drug: true, gas: true, high_score: {}, quick: true, supermarket: false }));
        Module.playshopPersist();
      });
      await persisted(tab);
      await load(tab, url + '?ads=none');
      const tripStarted = Date.now();
      figures.gasTrip = await gasTrip(tabSession, tab, check);
      figures.gasTripMs = Date.now() - tripStarted;
      console.log(`the gas station trip by touch took ${figures.gasTripMs} ms`);
      await persisted(tab);
      await load(tab, url + '?ads=none');
      const paid = await saved(tab);
      check(paid && paid.credits === figures.gasTrip.afterUnlock + GAS_AWARD && paid.gas === false,
        'the trip\'s coins are stored (' + JSON.stringify(paid) + ')');
      await tab.close();
    }

    // Saves cut short by a crash, a closed tab or a reload keep the last whole one.
    {
      const savesStarted = Date.now();
      figures.interruptedSaves = await interruptedSaves(browser, url, check);
      figures.interruptedSavesMs = Date.now() - savesStarted;
      console.log(`saves cut short: ${JSON.stringify(figures.interruptedSaves)} (purchases kept of 3, by ending), ${figures.interruptedSavesMs} ms`);
    }

    // A damaged save is kept aside and a fresh one starts.
    await page.evaluate(() => {
      Module.FS.writeFile('/documents/userShopData.json', '{"credits": 12, "dru');
      Module.playshopPersist();
    });
    await persisted(page);
    const errorsBefore = pageErrors.length;
    await load(page, url + '?ads=none');
    const fresh = await saved(page);
    const aside = await page.evaluate(() => Module.FS.readdir('/documents').filter((n) => /damaged/.test(n)));
    check(fresh && fresh.credits === 0 && aside.length === 1, 'a damaged save is kept aside (' + aside + ') and a fresh one starts');
    pageErrors.length = errorsBefore;  // the damaged save's own report is expected

    // Links out go through the grown-ups' gate and open in a new tab.
    await sleep(300);
    const more = await middleOf(page, 'button_moregames');
    check(!!more, 'the more-games button shows');
    if (more) {
      await page.evaluate(() => {
        window.playshop.gateEvents = { touchstart: 0, mousedown: 0 };
        for (const type of Object.keys(window.playshop.gateEvents))
          document.addEventListener(type, () => window.playshop.gateEvents[type]++, true);
      });
      await tap(session, page, more[0], more[1]);
      const texts = (await ask(page, 'texts')).split('\n');
      const question = texts.find((l) => /Tap the numbers/.test(l)) || '';
      const wanted = (question.match(/one|two|three|four|five|six|seven|eight|nine/g) || []).map((w) => WORDS[w]);
      const keys = {};
      for (const l of texts) {
        const m = /^text (\S+) (\S+) ([1-9])$/.exec(l);
        if (m) keys[m[3]] = [Number(m[1]), Number(m[2])];
      }
      check(wanted.length === 3, 'the gate asks three numbers (' + question + ')');
      const opened = new Promise((resolve) => {
        browser.on('targetcreated', (t) => { if (t.type() === 'page') resolve(t.url()); });
        setTimeout(() => resolve(null), 5000);
      });
      for (const n of wanted) if (keys[n]) await tap(session, page, keys[n][0], keys[n][1]);
      const tabUrl = await opened;
      check(!!tabUrl && /more-games/.test(tabUrl), 'the store page opens in a new tab (' + tabUrl + ')');
      check(page.url().startsWith(url), 'the game stays in its own tab');
      const events = await page.evaluate(() => window.playshop.gateEvents);
      check(events.touchstart === 4 && events.mousedown === 0, 'the gate is solved by touch events (' + JSON.stringify(events) + ')');
      for (const p of await browser.pages()) if (p !== page) await p.close();
    }

    // A second finger is ignored: the first, on nothing, keeps the touch.
    // Last of this tab's touches: after a two-finger touch Chromium hands the
    // tab's later touches to the page as mouse clicks.
    const title = await middleOf(page, 'button_play');
    await tap(session, page, title[0], title[1]);
    check(await reaches(page, 'scene_modes'), 'a touch on play opens mode select again');
    await touch(session, page, 'touchStart', [[568, 700, 1]]);
    await touch(session, page, 'touchStart', [[568, 700, 1], [163, 440, 2]]);
    await touch(session, page, 'touchMove', [[568, 700, 1]]);
    await touch(session, page, 'touchEnd', []);
    await sleep(400);
    check((await scene(page)) === 'scene_modes', 'a second finger on the supermarket does not press it');

    // The script driver in the page answers as the desktop's does.
    const scripts = fs.readdirSync(path.join(root, 'tests', 'scripts')).filter((n) => n.endsWith('.script')).sort();
    for (const name of scripts) {
      const file = path.join(root, 'tests', 'scripts', name);
      const desktop = desktopAnswers(file);
      const web = await page.evaluate((text) => window.playshop.runScript(text, { seed: 1, ads: 'none' }),
        fs.readFileSync(file, 'utf8'));
      const same = web.status === desktop.status && web.answers === desktop.answers;
      check(same, name + ': the page answers as the desktop does');
      if (!same) {
        fs.mkdirSync(options.out, { recursive: true });
        fs.writeFileSync(path.join(options.out, name + '.web'), web.answers);
        fs.writeFileSync(path.join(options.out, name + '.desktop'), desktop.answers);
      }
    }

    // Offline: the worker has the whole game after the first visit.
    const worker = await page.evaluate(() => navigator.serviceWorker.ready.then(() => true)).catch(() => false);
    check(worker, 'the offline worker is ready');
    await page.waitForFunction(() => caches.keys().then((k) => k.length > 0), { timeout: 20000 }).catch(() => {});
    await sleep(500);
    await page.setOfflineMode(true);
    let offline = true;
    try {
      await load(page, url + '?ads=none');
    } catch (e) {
      offline = false;
    }
    check(offline && (await scene(page)) === 'scene_menu', 'the title shows offline');
    await page.setOfflineMode(false);

    const manifest = JSON.parse(fs.readFileSync(path.join(options.site, 'manifest.webmanifest'), 'utf8'));
    check(manifest.icons.every((i) => fs.existsSync(path.join(options.site, i.src))), 'the manifest\'s icons exist');

    check(pageErrors.length === 0, 'the page printed no error:\n  ' + pageErrors.join('\n  '));
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  fs.mkdirSync(options.out, { recursive: true });
  fs.writeFileSync(path.join(options.out, 'figures.json'), JSON.stringify(figures, null, 1) + '\n');
  console.log(`browser test: ${checks - failures.length} of ${checks} checks passed; screenshots in ${options.out}`);
  process.exit(failures.length ? 1 : 0);
}

main().catch((e) => {
  console.error('browser test: ' + (e && e.stack || e));
  process.exit(1);
});
