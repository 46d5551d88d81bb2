// The browser build in a real browser: headless Chromium opens the served page and plays it through
// the DevTools protocol as a player would (keys, touch), checking what the canvas shows against the
// native runner's pictures, and measuring the page's frame intervals and CPU time per frame.
//
// Usage: node web_test.mjs --url URL --chromium PATH --out DIR --title-shot PNG --stage-shot PNG
//                          --native-build DIR
// (the native build's runner draws the title with a kept best score to compare with).
// Prints one line per check (PASS or FAIL), the figures, and "N passed, N failed".
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Browser, sleep } from './cdp.mjs';

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['url', 'chromium', 'out', 'title-shot', 'stage-shot', 'native-build']) {
  if (!args[need]) { console.error(`web_test: --${need} is missing`); process.exit(2); }
}
fs.mkdirSync(args.out, { recursive: true });

let passed = 0, failed = 0;
const figures = [];
function pass(name, detail = '') { ++passed; console.log(`PASS ${name}${detail ? ': ' + detail : ''}`); }
function fail(name, why) { ++failed; console.log(`FAIL ${name}: ${why}`); }
function figure(line) { figures.push(line); console.log(`FIGURE ${line}`); }
async function check(name, body) {
  try {
    const detail = await body();
    pass(name, detail);
    return true;
  } catch (e) {
    fail(name, e.message);
    return false;
  }
}
function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s.length === 0 ? NaN : s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

// Keys as a keyboard sends them (code for SDL's scancode, key for the page, the legacy key code for
// SDL's key symbol).
const KEYS = {
  z: { key: 'z', code: 'KeyZ', windowsVirtualKeyCode: 90, text: 'z' },
  n: { key: 'n', code: 'KeyN', windowsVirtualKeyCode: 78, text: 'n' },
  y: { key: 'y', code: 'KeyY', windowsVirtualKeyCode: 89, text: 'y' },
  p: { key: 'p', code: 'KeyP', windowsVirtualKeyCode: 80, text: 'p' },
  space: { key: ' ', code: 'Space', windowsVirtualKeyCode: 32, text: ' ' },
  left: { key: 'ArrowLeft', code: 'ArrowLeft', windowsVirtualKeyCode: 37 },
  up: { key: 'ArrowUp', code: 'ArrowUp', windowsVirtualKeyCode: 38 },
  right: { key: 'ArrowRight', code: 'ArrowRight', windowsVirtualKeyCode: 39 },
  escape: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 },
  f1: { key: 'F1', code: 'F1', windowsVirtualKeyCode: 112 },
  f11: { key: 'F11', code: 'F11', windowsVirtualKeyCode: 122 },
  minus: { key: '-', code: 'Minus', windowsVirtualKeyCode: 189, text: '-' },
  plus: { key: '+', code: 'NumpadAdd', windowsVirtualKeyCode: 107, text: '+', location: 3 },
  ctrlMinus: { key: '-', code: 'Minus', windowsVirtualKeyCode: 189, modifiers: 2 },
};
async function keyDown(page, k) { await page.send('Input.dispatchKeyEvent', { type: 'keyDown', ...KEYS[k] }); }
async function keyUp(page, k) {
  const { text, ...rest } = KEYS[k];
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...rest });
}
async function press(page, k, holdMs = 60) { await keyDown(page, k); await sleep(holdMs); await keyUp(page, k); }
async function pressAll(page, ...keys) { for (const k of keys) { await press(page, k); await sleep(100); } }
async function touch(page, type, x, y) {
  await page.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}
async function tap(page, x, y) { await touch(page, 'touchStart', x, y); await sleep(60); await touch(page, 'touchEnd', x, y); }

// What the page is given to look at its own canvas: the picture's pixels, the HUD's labels against
// the native stage picture, where the ship is (its picture found in the lower part), where the
// canvas differs from a native picture, and the white of the game's text and of the panels over
// it. It also notes every key press and whether anything on the page kept it from the browser.
const PAGE_TOOLS = `window.__t = {
  async imageData(src) {
    const bitmap = await createImageBitmap(src instanceof Blob ? src : await (await fetch(src)).blob());
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    return g.getImageData(0, 0, bitmap.width, bitmap.height);
  },
  canvas() { return document.getElementById('canvas').getContext('2d').getImageData(0, 0, 385, 450); },
  // How many pixels differ from a picture, and the box around them.
  async diff(refUrl) {
    const ref = await this.imageData(refUrl), now = this.canvas();
    const box = { count: 0, x0: 385, y0: 450, x1: -1, y1: -1 };
    for (let y = 0; y < 450; ++y) for (let x = 0; x < 385; ++x) {
      const i = (y * 385 + x) * 4;
      if (ref.data[i] !== now.data[i] || ref.data[i + 1] !== now.data[i + 1] || ref.data[i + 2] !== now.data[i + 2]) {
        ++box.count;
        box.x0 = Math.min(box.x0, x); box.y0 = Math.min(box.y0, y);
        box.x1 = Math.max(box.x1, x + 1); box.y1 = Math.max(box.y1, y + 1);
      }
    }
    return box;
  },
  // The pixels of rows y0 to y1 (between x0 and x1) as one string: equal pixels, equal strings.
  rows(y0, y1, x0 = 0, x1 = 385) {
    const d = this.canvas().data;
    let out = '';
    for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) {
      const i = (y * 385 + x) * 4;
      out += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    }
    return out;
  },
  // A hash of the whole picture: equal pictures, equal hashes.
  hash() {
    const d = this.canvas().data;
    let h = 2166136261;
    for (let i = 0; i < d.length; ++i) h = Math.imul(h ^ d[i], 16777619);
    return h >>> 0;
  },
  // Which pixels in rows y0 to y1 (between x0 and x1) are pure white, as a string of 1 and 0.
  whiteMask(y0, y1, x0 = 0, x1 = 385) {
    const d = this.canvas().data;
    let mask = '';
    for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) {
      const i = (y * 385 + x) * 4;
      mask += d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 255 ? '1' : '0';
    }
    return mask;
  },
  // How many of them are.
  white(y0, y1, x0 = 0, x1 = 385) { return this.whiteMask(y0, y1, x0, x1).split('1').length - 1; },
  keys: [],
  // Share of the native picture's white label pixels ("Score", "エネルギー") that are white here.
  async hudShare(refUrl) {
    const ref = await this.imageData(refUrl), now = this.canvas();
    let white = 0, same = 0;
    for (const [x0, y0, x1, y1] of [[16, 32, 56, 48], [16, 48, 96, 64]]) {
      for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) {
        const i = (y * 385 + x) * 4;
        if (ref.data[i] === 255 && ref.data[i + 1] === 255 && ref.data[i + 2] === 255) {
          ++white;
          if (now.data[i] === 255 && now.data[i + 1] === 255 && now.data[i + 2] === 255) ++same;
        }
      }
    }
    return white ? same / white : 0;
  },
  async ship() {
    if (!this.sprite) this.sprite = await this.imageData(new Blob([FS.readFile('/DATA/jiki.png')], { type: 'image/png' }));
    const s = this.sprite, now = this.canvas();
    const solid = [];
    for (let y = 0; y < s.height; ++y) for (let x = 0; x < s.width; ++x) {
      const i = (y * s.width + x) * 4;
      if (s.data[i] | s.data[i + 1] | s.data[i + 2]) solid.push([x, y, s.data[i], s.data[i + 1], s.data[i + 2]]);
    }
    let best = { x: -1, y: -1, share: 0 };
    for (let oy = 150; oy <= 450 - s.height; ++oy) for (let ox = 0; ox <= 385 - s.width; ++ox) {
      let same = 0;
      for (const [x, y, r, g, b] of solid) {
        const i = ((oy + y) * 385 + ox + x) * 4;
        if (now.data[i] === r && now.data[i + 1] === g && now.data[i + 2] === b) ++same;
      }
      if (same > best.share * solid.length) best = { x: ox, y: oy, share: same / solid.length };
    }
    return best;
  },
  // Mean brightness of rows y0 to y1 (0 to 255).
  brightness(y0 = 0, y1 = 450) {
    const d = this.canvas().data;
    let sum = 0;
    for (let i = y0 * 385 * 4; i < y1 * 385 * 4; i += 4) sum += d[i] + d[i + 1] + d[i + 2];
    return sum / ((y1 - y0) * 385) / 3;
  },
};
// Read once the key's event is over: whether a handler kept it from the browser.
window.addEventListener('keydown', (e) => setTimeout(() => __t.keys.push({ code: e.code, ctrl: e.ctrlKey, kept: e.defaultPrevented })), true);
true`;

async function screenshot(page, name) {
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(path.join(args.out, name), Buffer.from(data, 'base64'));
}
async function saveCanvas(page, file) {
  const url = await page.eval(`document.getElementById('canvas').toDataURL('image/png')`);
  fs.writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
}
// Differing pixels between two pictures (ImageMagick).
function differingPixels(a, b) {
  try {
    execFileSync('compare', ['-metric', 'AE', a, b, 'null:'], { stdio: ['ignore', 'ignore', 'pipe'] });
    return 0;
  } catch (e) {
    const n = Number(String(e.stderr).trim().split(/\s/)[0]);
    return Number.isFinite(n) ? n : Infinity;
  }
}

async function open(page, width, height, mobile) {
  await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: mobile ? 3 : 1, mobile });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: mobile, maxTouchPoints: mobile ? 5 : 1 });
  await page.send('Emulation.setFocusEmulationEnabled', { enabled: true });
  await page.send('Page.navigate', { url: args.url });
  await page.waitFor('window.mm2Ready === true', 60, 'the "press a key" prompt');
  await page.eval(PAGE_TOOLS);
}
const frames = (page) => page.eval('window.mm2Frames.count()');
async function waitFrames(page, n, what) {
  const target = (await frames(page)) + n;
  await page.waitFor(`window.mm2Frames.count() >= ${target}`, 60, what || `${n} frames`);
}
// Presses (or taps) until the stage's HUD shows; gives the number of presses.
async function reachStage(page, stageShotUrl, pressOnce) {
  for (let i = 1; i <= 80; ++i) {
    await pressOnce();
    await sleep(250);
    if ((await page.eval(`__t.hudShare(${JSON.stringify(stageShotUrl)})`)) > 0.95) return i;
  }
  throw new Error('the stage HUD never showed after 80 presses');
}
async function shipAt(page) {
  let s;
  for (let i = 0; i < 40; ++i) {
    s = await page.eval('__t.ship()');
    if (s.share > 0.6) return s;  // enemies may cover part of it
    await sleep(50);
  }
  await screenshot(page, 'ship-not-found.png');
  throw new Error(`the ship is nowhere on the canvas (best match ${JSON.stringify(s)}; see ship-not-found.png)`);
}
// Moves with a held key (or a drag) and gives how far the ship went.
async function moved(page, hold) {
  const before = await shipAt(page);
  await hold();
  const after = await shipAt(page);
  return { dx: after.x - before.x, dy: after.y - before.y };
}

// The hint or the volume bar over the picture: where the canvas differs from the picture under it
// is a box centred across it, in the rows of the panel under the picture (400 to 428 at 1x).
function inBottomPanel(d) {
  return d.count > 50 && d.y0 >= 400 && d.y1 <= 430 && Math.abs((d.x0 + d.x1) / 2 - 192.5) <= 2;
}

// What a kept file in the page's folder holds ('missing' when there is none).
function readKept(file) {
  return `(() => { try { return FS.readFile(${JSON.stringify(file)}, { encoding: 'utf8' }); } catch (e) { return 'missing'; } })()`;
}

// The game held (hold.away) and let go (hold.back): no frame comes and the picture stays while it
// waits, the frame dimmed under PAUSE with the hold's panel under it (at 1x its lines start at
// y 262, 16 pixels apart: the controls for keys have 7 lines, for touch 4, Escape's question 1);
// frames come again after. hold.kept: a key that must have been kept from the browser.
async function holdChecked(page, hold) {
  const lit = await page.eval('__t.brightness(0, 200)');
  await page.eval('__t.keys.length = 0; true');
  await hold.away();
  // The hold has begun once PAUSE is over the frame (a busy machine may take a while to get there).
  await page.waitFor('__t.white(209, 241) > 0', 60, 'PAUSE over the frame');
  await sleep(300);
  const a = await frames(page), pictureA = await page.eval('__t.hash()');
  await sleep(700);
  const b = await frames(page), pictureB = await page.eval('__t.hash()');
  const dim = await page.eval('__t.brightness(0, 200)');
  const word = await page.eval('__t.white(209, 241)');
  const lines = [await page.eval('__t.white(262, 278)'), await page.eval('__t.white(294, 326)'), await page.eval('__t.white(342, 374)')];
  const keys = await page.eval('__t.keys');
  if (hold.shot) await screenshot(page, hold.shot);
  if (hold.larger) {
    await page.send('Emulation.setDeviceMetricsOverride', { width: 900, height: 1000, deviceScaleFactor: 1, mobile: false });
    await sleep(200);
    await screenshot(page, hold.larger);
    await page.send('Emulation.setDeviceMetricsOverride', { width: 600, height: 700, deviceScaleFactor: 1, mobile: false });
    await sleep(200);
  }
  await hold.back();
  await waitFrames(page, 20, 'the game going on');
  if (b !== a) throw new Error(`${b - a} frames while held`);
  if (pictureA !== pictureB) throw new Error('the picture changed while held');
  if (!(dim < lit * 0.8)) throw new Error(`the frame not dimmed (${lit.toFixed(1)} -> ${dim.toFixed(1)})`);
  if (word === 0) throw new Error('no PAUSE');
  const want = { keys: 'true,true,true', touch: 'true,true,false', question: 'true,false,false' }[hold.panel];
  if (lines.map((n) => n > 0).join() !== want) throw new Error(`not the ${hold.panel} panel (white in its rows: ${lines.join(', ')})`);
  if (hold.kept) {
    const key = keys.find((k) => k.code === hold.kept);
    if (!key || !key.kept) throw new Error(`${hold.kept} ${key ? 'was not kept from the browser' : 'never came'}`);
  }
  return `brightness ${lit.toFixed(1)} -> ${dim.toFixed(1)}, no frame in 0.7 s, the ${hold.panel} panel`;
}

// CPU time of the browser's processes (all of them: page, GPU, browser), in milliseconds.
function browserCpuMs(rootPid) {
  const tick = 1000 / Number(execFileSync('getconf', ['CLK_TCK']).toString().trim());
  const children = new Map();
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      children.set(Number(pid), { ppid: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) * tick });
    } catch { /* gone */ }
  }
  let total = 0;
  const queue = [rootPid];
  while (queue.length) {
    const pid = queue.pop();
    const p = children.get(pid);
    if (p) total += p.cpu;
    for (const [child, c] of children) if (c.ppid === pid) queue.push(child);
  }
  return total;
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mm2-chromium-'));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'mm2-web-test-'));
const browser = await Browser.launch(args.chromium, profile);
const errors = [];
try {
  const titleUrl = 'data:image/png;base64,' + fs.readFileSync(args['title-shot']).toString('base64');
  const stageUrl = 'data:image/png;base64,' + fs.readFileSync(args['stage-shot']).toString('base64');
  let hintBox = null;
  let page = await browser.newPage();
  for (const domain of ['Page', 'Runtime', 'Log', 'Performance', 'Network']) await page.send(`${domain}.enable`);
  page.on('Runtime.consoleAPICalled', (p) => {
    if (p.type === 'error' || p.type === 'assert') errors.push(`console.${p.type}: ${p.args.map((a) => a.value ?? a.description).join(' ')}`);
  });
  page.on('Runtime.exceptionThrown', (p) => errors.push(`exception: ${p.exceptionDetails.exception?.description || p.exceptionDetails.text}`));
  page.on('Log.entryAdded', (p) => { if (p.entry.level === 'error') errors.push(`log: ${p.entry.text} ${p.entry.url || ''}`); });

  // ---- Loading, on a slow line so that the progress bar can be seen.
  await page.send('Emulation.setDeviceMetricsOverride', { width: 600, height: 700, deviceScaleFactor: 1, mobile: false });
  await page.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 3e6, uploadThroughput: 1e6 });
  await page.send('Page.navigate', { url: args.url });
  await sleep(1500);
  await screenshot(page, 'loading.png');
  await check('loading shows a progress bar', async () => {
    const w = await page.eval(`document.getElementById('loading').style.display !== 'none' && document.getElementById('fill').style.width`);
    if (!w) throw new Error('no progress bar while loading');
    return `at ${w} after 1.5 s at 3 MB/s`;
  });
  await page.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

  // ---- Opening at full speed: the prompt, then a key starts the game and the title shows.
  const opens = [];
  for (let i = 0; i < 3; ++i) {
    await open(page, 600, 700, false);
    opens.push(await page.eval('window.mm2PromptAt'));
  }
  figure(`time from opening the page to the prompt: median ${median(opens).toFixed(0)} ms (${opens.map((v) => v.toFixed(0)).join(', ')})`);
  await check('the prompt shows within 2 s of opening the page', async () => {
    if (median(opens) > 2000) throw new Error(`${median(opens).toFixed(0)} ms`);
    return `${median(opens).toFixed(0)} ms`;
  });
  await screenshot(page, 'prompt.png');
  await check('the canvas is at 1x, centred, in a 600 x 700 window', async () => {
    const r = await page.eval(`(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()`);
    if (r[2] !== 385 || r[3] !== 450 || Math.abs(r[0] - 107.5) > 1 || Math.abs(r[1] - 125) > 1) throw new Error(`at ${r}`);
  });

  // ---- A key starts the game. On a first visit (nothing kept yet) the hint shows over the title
  // for its first seconds; once it has gone the title is the native one, pixel for pixel.
  const titleDiff = `__t.diff(${JSON.stringify(titleUrl)})`;
  await press(page, 'space');
  await check('a key starts the game', () => waitFrames(page, 120, 'the title\'s first 120 frames'));
  await waitFrames(page, 10);
  await screenshot(page, 'title-hint.png');
  await check('a first visit shows the hint "F1: controls" under the title\'s picture, and nothing else differs', async () => {
    hintBox = await page.eval(titleDiff);
    if (!inBottomPanel(hintBox)) throw new Error(`the canvas differs from the title at ${JSON.stringify(hintBox)}`);
    return `${hintBox.count} pixels in ${hintBox.x1 - hintBox.x0} x ${hintBox.y1 - hintBox.y0} at ${hintBox.x0}, ${hintBox.y0}`;
  });
  await check('the title matches the Linux title picture pixel for pixel once the hint has gone', async () => {
    await page.waitFor(`${titleDiff}.then((d) => d.count === 0)`, 20, 'the hint to go');
    await screenshot(page, 'title.png');
    const file = path.join(args.out, 'title-canvas.png');
    await saveCanvas(page, file);
    const n = differingPixels(file, args['title-shot']);
    if (n !== 0) throw new Error(`${n} pixels differ from ${args['title-shot']}`);
  });
  await check('the canvas follows a resize: 2x in a 900 x 1000 window, with the dim edge around it', async () => {
    await page.send('Emulation.setDeviceMetricsOverride', { width: 900, height: 1000, deviceScaleFactor: 1, mobile: false });
    await sleep(200);
    const r = await page.eval(`(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()`);
    await screenshot(page, 'title-2x.png');
    await page.send('Emulation.setDeviceMetricsOverride', { width: 900, height: 900, deviceScaleFactor: 1, mobile: false });
    await sleep(200);
    await screenshot(page, 'title-1x-bars-at-the-sides.png');
    await page.send('Emulation.setDeviceMetricsOverride', { width: 600, height: 700, deviceScaleFactor: 1, mobile: false });
    if (r[2] !== 770 || r[3] !== 900 || Math.abs(r[0] - 65) > 1 || Math.abs(r[1] - 50) > 1) throw new Error(`at ${r}`);
    // The edge: two screen pixels (one picture pixel at 2x) of grey 0x38 just outside the picture.
    const shot = path.join(args.out, 'title-2x.png');
    const edge = (x, y) => execFileSync('convert', [shot, '-format', `%[fx:int(255*p{${x},${y}}.r)]`, 'info:']).toString();
    const seen = [[64, 400], [63, 400], [62, 400], [835, 400], [836, 400], [400, 49], [400, 48], [400, 950], [400, 951], [400, 47]].map(([x, y]) => edge(x, y));
    if (seen.join() !== '56,56,0,56,56,56,56,56,56,0') throw new Error(`the edge's greys: ${seen.join(', ')}`);
    return 'grey 0x38, 2 pixels wide, all round';
  });

  // ---- The volume keys show their bar over the picture for a moment; with Ctrl they are the
  // browser's (its zoom) and the game does nothing.
  let barRows = '';
  await check('minus shows the volume bar under the picture for a moment, then the title is whole again', async () => {
    await pressAll(page, 'minus', 'minus');
    await waitFrames(page, 3);
    const d = await page.eval(titleDiff);
    await screenshot(page, 'volume.png');
    if (!inBottomPanel(d)) throw new Error(`the canvas differs from the title at ${JSON.stringify(d)}`);
    barRows = await page.eval('__t.rows(400, 430)');
    await page.waitFor(`${titleDiff}.then((d) => d.count === 0)`, 60, 'the bar to go');
    return `the bar ${d.x1 - d.x0} x ${d.y1 - d.y0} at 8 of 10, gone again`;
  });
  await check('Ctrl+minus is left to the browser (its zoom): the game shows no bar', async () => {
    await page.eval('__t.keys.length = 0; true');
    await press(page, 'ctrlMinus');
    await waitFrames(page, 20);
    const d = await page.eval(titleDiff);
    const key = (await page.eval('__t.keys')).find((k) => k.code === 'Minus');
    if (!key || key.kept) throw new Error(`the key ${key ? 'was kept from the browser' : 'never came'}`);
    if (d.count !== 0) throw new Error(`the canvas changed: ${JSON.stringify(d)}`);
    return `zoom now ${await page.eval('window.devicePixelRatio')}`;
  });

  await check('F11 and the button switch fullscreen on and off', async () => {
    const isFull = () => page.eval('!!document.fullscreenElement');
    const seen = [];
    for (let i = 0; i < 2; ++i) { await press(page, 'f11'); await sleep(300); seen.push(await isFull()); }
    const r = await page.eval(`(() => { const r = document.getElementById('full').getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
    for (let i = 0; i < 2; ++i) {
      for (const type of ['mousePressed', 'mouseReleased']) {
        await page.send('Input.dispatchMouseEvent', { type, x: r[0], y: r[1], button: 'left', clickCount: 1 });
      }
      await sleep(300);
      seen.push(await isFull());
    }
    if (seen.join() !== 'true,false,true,false') throw new Error(`fullscreen after each: ${seen.join(', ')}`);
  });

  // ---- Z presses reach stage 1; the arrows move the ship.
  let inStage = await check('Z presses reach stage 1', async () => {
    const presses = await reachStage(page, stageUrl, () => press(page, 'z'));
    return `${presses} presses`;
  });
  if (inStage) {
    await screenshot(page, 'stage.png');
    for (const [key, axis, sign] of [['left', 'dx', -1], ['right', 'dx', 1], ['up', 'dy', -1]]) {
      await check(`the ${key} arrow moves the ship`, async () => {
        const d = await moved(page, () => press(page, key, 400));
        if (d[axis] * sign < 20) throw new Error(`moved ${d.dx}, ${d.dy}`);
        return `by ${d.dx}, ${d.dy}`;
      });
    }

    // ---- Frame pacing and CPU in play.
    await waitFrames(page, 30);
    const n0 = await frames(page), cpu0 = browserCpuMs(browser.proc.pid);
    const m0 = Object.fromEntries((await page.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    await sleep(5000);
    const n1 = await frames(page), cpu1 = browserCpuMs(browser.proc.pid);
    const m1 = Object.fromEntries((await page.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const intervals = await page.eval(`window.mm2Frames.intervals(${n1 - n0})`);
    const med = median(intervals);
    const sorted = [...intervals].sort((a, b) => a - b);
    figure(`stage 1 in the browser: ${n1 - n0} frames in 5 s, median interval ${med.toFixed(2)} ms, ` +
           `99th percentile ${sorted[Math.floor(sorted.length * 0.99)].toFixed(2)} ms`);
    figure(`stage 1 in the browser: CPU per frame ${((m1.TaskDuration - m0.TaskDuration) * 1000 / (n1 - n0)).toFixed(2)} ms ` +
           `on the page's main thread, ${((cpu1 - cpu0) / (n1 - n0)).toFixed(2)} ms for all of the browser's processes`);
    await check('frames are paced at 17 ms (median 17 +- 0.5 ms)', async () => {
      if (!(Math.abs(med - 17) <= 0.5)) throw new Error(`median ${med.toFixed(2)} ms`);
      return `median ${med.toFixed(2)} ms`;
    });

    // ---- The game waits, its frame dimmed with PAUSE and a panel under it: on a lost focus, a
    // hidden tab, P, F1 (each going on as it came) and Escape (which asks; Z goes on).
    const holds = [
      { what: 'a lost focus pauses the game with the PAUSE picture and the controls', shot: 'pause-focus.png', panel: 'keys',
        away: () => page.eval(`window.dispatchEvent(new FocusEvent('blur'))`),
        back: () => page.eval(`window.dispatchEvent(new FocusEvent('focus'))`) },
      { what: 'a hidden tab pauses the game with the PAUSE picture and the controls', panel: 'keys',
        away: () => page.eval(`Object.defineProperty(document, 'hidden', { configurable: true, get: () => true }); document.dispatchEvent(new Event('visibilitychange'))`),
        back: () => page.eval(`Object.defineProperty(document, 'hidden', { configurable: true, get: () => false }); document.dispatchEvent(new Event('visibilitychange'))`) },
      { what: 'P pauses with the controls, the frame holds, P again goes on', shot: 'pause-p.png', panel: 'keys', larger: 'pause-p-2x.png',
        away: () => press(page, 'p'), back: () => press(page, 'p') },
      { what: 'F1 shows the controls, kept from the browser (its help), and F1 again goes on', panel: 'keys', kept: 'F1',
        away: () => press(page, 'f1'), back: () => press(page, 'f1') },
      { what: 'Escape asks first (no frame meanwhile), and Z goes on', shot: 'escape.png', panel: 'question',
        away: () => press(page, 'escape'), back: () => press(page, 'z') },
    ];
    for (const hold of holds) await check(hold.what, () => holdChecked(page, hold));
  }

  // ---- The kept files' folder survives a reload.
  await check('a file written to the kept folder survives a reload', async () => {
    await page.eval(`FS.mkdirTree('/saved/data/morutemorute2'); FS.writeFile('/saved/data/morutemorute2/probe', 'kept ' + 42); Module.onFileWritten(); true`);
    await page.waitFor('mm2Storage.idle()', 60, 'the browser\'s storage');
    await open(page, 600, 700, false);
    const text = await page.eval(readKept('/saved/data/morutemorute2/probe'));
    if (text !== 'kept 42') throw new Error(`after the reload: ${text}`);
    const env = await page.eval(`ENV.XDG_DATA_HOME + ' ' + ENV.XDG_CONFIG_HOME`);
    return `XDG folders ${env}`;
  });

  // ---- A best score kept through a reload: a game over with points, reached the quickest honest
  // way (the shot held from the stage's start until the score has two digits, then the ship left
  // alone until it is lost), and the title after a reload the native title with that kept score.
  // The volume left two steps down before is kept too.
  let best = 0;
  await check('a game over with points writes the best score to the browser\'s storage', async () => {
    const t0 = Date.now();
    await press(page, 'space');
    await waitFrames(page, 130, 'the title');
    await reachStage(page, stageUrl, () => press(page, 'z'));
    await keyDown(page, 'z');
    // The score's second digit on: its cell (x 80 to 88 of the HUD's row) the same in three looks
    // a moment apart, with a digit's share of white. Stars and the round enemies that pass over the
    // HUD have white in them too, but they move on between looks.
    const digits = `__t.whiteMask(32, 48, 80, 88)`;
    const deadline = Date.now() + 90000;
    const offered = `getComputedStyle(document.getElementById('choice')).display === 'flex'`;
    for (;;) {
      // Lost before a point (the first wave can get through): Y plays on, the shot held again.
      if (await page.eval(offered)) {
        await keyUp(page, 'z');
        await press(page, 'y');
        await page.waitFor(`!(${offered})`, 60, 'the offer going once Y is pressed');
        await keyDown(page, 'z');
        continue;
      }
      const looks = [];
      for (let i = 0; i < 3; ++i) {
        if (i > 0) await sleep(300);
        looks.push(await page.eval(digits));
      }
      const lit = looks[0].split('1').length - 1;
      if (lit >= 6 && looks.every((l) => l === looks[0]) && !(await page.eval(offered))) break;
      if (Date.now() > deadline) {
        await screenshot(page, 'no-points.png');
        throw new Error('no points on the HUD after 90 s with the shot held (see no-points.png)');
      }
    }
    await screenshot(page, 'points.png');
    await keyUp(page, 'z');
    await page.waitFor(offered, 150, 'the continue offer (the ship left alone until it is lost)');
    await screenshot(page, 'game-over.png');
    best = Number(await page.eval(readKept('/saved/data/morutemorute2/best-score')));
    if (!(best > 0)) throw new Error('no best score in the kept folder');
    await page.waitFor('mm2Storage.idle()', 60, 'the browser\'s storage');
    const seconds = (Date.now() - t0) / 1000;
    await press(page, 'n');
    await waitFrames(page, 130, 'the title after N');
    return `best score ${best}, the game over ${seconds.toFixed(0)} s after the key that started the game`;
  });
  await check('a reload keeps the best score: the title shows it as the native title with that kept score', async () => {
    if (!(best > 0)) throw new Error('no best score to keep');
    await open(page, 600, 700, false);
    const kept = await page.eval(readKept('/saved/data/morutemorute2/best-score'));
    if (kept !== `${best}\n`) throw new Error(`the kept file holds ${JSON.stringify(kept)}`);
    const scoreFile = path.join(work, 'best-score'), reference = path.join(work, 'title-best.png');
    fs.writeFileSync(scoreFile, `${best}\n`);
    execFileSync(path.join(args['native-build'], 'morutemorute2-sim'),
                 ['--scene', 'title', '--best-score', scoreFile, '--frames', '130', '--shot', `120:${reference}`],
                 { cwd: args['native-build'], stdio: 'ignore' });
    await press(page, 'space');
    await waitFrames(page, 130, 'the title');
    await screenshot(page, 'title-kept-best-score.png');
    const file = path.join(args.out, 'title-kept-best-score-canvas.png');
    await saveCanvas(page, file);
    const n = differingPixels(file, reference);
    if (n !== 0) throw new Error(`${n} pixels differ from the native title with best score ${best}`);
    return `Hi_Score ${best}; no hint on a later visit`;
  });
  await check('a reload keeps the volume: minus then plus show the bar at the 8 of 10 it was left at', async () => {
    const settings = await page.eval(readKept('/saved/config/morutemorute2/settings'));
    if (!/^volume = 8$/m.test(settings)) throw new Error(`the kept settings: ${JSON.stringify(settings)}`);
    await pressAll(page, 'minus', 'plus');
    await waitFrames(page, 3);
    if ((await page.eval('__t.rows(400, 430)')) !== barRows) throw new Error('the bar is not the one shown at 8 of 10');
  });

  // ---- Escape twice: the game ends, the page shows its prompt again, and a key opens it anew.
  await check('Escape twice ends the game; the page shows its prompt, and a key opens the page again', async () => {
    await pressAll(page, 'escape', 'escape');
    await page.waitFor(`getComputedStyle(document.getElementById('prompt')).display === 'flex'`, 60, 'the prompt after the end');
    const a = await frames(page);
    await sleep(300);
    if ((await frames(page)) !== a) throw new Error('frames after the end');
    await screenshot(page, 'ended.png');
    const loaded = new Promise((resolve) => page.on('Page.loadEventFired', resolve));
    await press(page, 'space');
    await Promise.race([loaded, sleep(30000).then(() => { throw new Error('no new page 30 s after the key'); })]);
    await page.waitFor('window.mm2Ready === true', 60, 'the "press a key" prompt');
    await page.eval(PAGE_TOOLS);
  });

  // ---- Blocked storage: the game still starts, and keeps its files for as long as the page lasts.
  await check('blocked storage leaves the game playable', async () => {
    const blocked = await browser.newPage();
    await blocked.send('Page.enable');
    await blocked.send('Page.addScriptToEvaluateOnNewDocument', { source: `Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('blocked', 'SecurityError'); } });` });
    await open(blocked, 600, 700, false);
    await press(blocked, 'space');
    await waitFrames(blocked, 60, 'frames without storage');
    await blocked.waitFor(`${readKept('/saved/config/morutemorute2/settings')} !== 'missing'`, 60, 'the settings written in the page');
    await waitFrames(blocked, 30, 'frames after the settings were written');
    await blocked.send('Page.close').catch(() => {});
  });

  // ---- A joypad, through the browser's Gamepad API (a stand-in pad, whose button 1 the test
  // presses): it starts the game from the title.
  await check('joypad button 1 starts the game from the title', async () => {
    const padPage = await browser.newPage();
    await padPage.send('Page.enable');
    await padPage.send('Page.addScriptToEvaluateOnNewDocument', { source: `(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
      const pad = { id: 'stand-in pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0], buttons, timestamp: 1 };
      navigator.getGamepads = () => [pad, null, null, null];
      window.__pad = pad;
    })();` });
    await open(padPage, 600, 700, false);
    await press(padPage, 'space');
    await waitFrames(padPage, 130, 'the title with its prompt');
    const title = await padPage.eval('__t.brightness()');
    await padPage.eval(`__pad.buttons[0] = { pressed: true, touched: true, value: 1 }; __pad.timestamp++; true`);
    await waitFrames(padPage, 10);
    await padPage.eval(`__pad.buttons[0] = { pressed: false, touched: false, value: 0 }; __pad.timestamp++; true`);
    await waitFrames(padPage, 20);
    const after = await padPage.eval('__t.brightness()');
    await padPage.send('Page.close').catch(() => {});
    if (!(Math.abs(after - title) > 5)) throw new Error(`still the title (brightness ${title.toFixed(1)} -> ${after.toFixed(1)})`);
    return `brightness ${title.toFixed(1)} -> ${after.toFixed(1)}`;
  });

  // ---- A phone, on a first visit (the browser's storage for the page emptied): touch starts the
  // game and the hint speaks of touch, taps turn the pages, a drag steers, the page's pause button
  // pauses and a tap goes on.
  await page.send('Storage.clearDataForOrigin', { origin: new URL(args.url).origin, storageTypes: 'indexeddb' });
  await check('on a phone (390 x 844, touch) a tap starts the game', async () => {
    await open(page, 390, 844, true);
    await screenshot(page, 'phone-prompt.png');
    await tap(page, 195, 700);
    await waitFrames(page, 130, 'the title after a tap');
  });
  await screenshot(page, 'phone-title.png');
  await check('on a phone\'s first visit the hint under the title speaks of touch (wider than "F1: controls")', async () => {
    const d = await page.eval(titleDiff);
    if (!inBottomPanel(d)) throw new Error(`the canvas differs from the title at ${JSON.stringify(d)}`);
    if (!hintBox || !(d.x1 - d.x0 > hintBox.x1 - hintBox.x0)) throw new Error(`${d.x1 - d.x0} pixels wide, the keys' hint ${hintBox && hintBox.x1 - hintBox.x0}`);
    return `${d.x1 - d.x0} x ${d.y1 - d.y0}`;
  });
  inStage = await check('on a phone taps reach stage 1', async () => `${await reachStage(page, stageUrl, () => tap(page, 195, 700))} taps`);
  if (inStage) {
    await screenshot(page, 'phone-stage.png');
    for (const [what, dx, dy, axis, sign] of [['left', -60, 0, 'dx', -1], ['right', 60, 0, 'dx', 1], ['up', 0, -60, 'dy', -1]]) {
      await check(`on a phone a drag ${what} steers the ship`, async () => {
        const d = await moved(page, async () => {
          await touch(page, 'touchStart', 200, 650);
          for (let i = 1; i <= 6; ++i) { await touch(page, 'touchMove', 200 + dx * i / 6, 650 + dy * i / 6); await sleep(16); }
          await sleep(200);  // with the drag itself, about as long as the arrows are held
          await touch(page, 'touchEnd', 0, 0);
        });
        if (d[axis] * sign < 20) throw new Error(`moved ${d.dx}, ${d.dy}`);
        return `by ${d.dx}, ${d.dy}`;
      });
    }
    const pauseButton = await page.eval(`(() => { const r = document.getElementById('pause').getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
    await check('on a phone the pause button pauses with the touch controls, and a tap goes on', () => holdChecked(page, {
      panel: 'touch', shot: 'phone-pause.png',
      away: () => tap(page, pauseButton[0], pauseButton[1]), back: () => tap(page, 195, 700),
    }));
  }

  // ---- The continue offer: left alone, the ship is lost; Y and N show as words, and a tap on Y
  // plays the stage again.
  if (inStage) {
    const shown = `getComputedStyle(document.getElementById('choice')).display === 'flex'`;
    await check('on a phone the continue offer shows Y and N to tap, and a tap on Y plays again', async () => {
      if (await page.eval(shown)) throw new Error('the words show before the offer');
      await page.waitFor(shown, 150, 'the continue offer (the ship left alone until it is lost)');
      await screenshot(page, 'phone-continue.png');
      const r = await page.eval(`(() => { const r = document.querySelector('#choice button[data-key="28"]').getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
      await tap(page, r[0], r[1]);
      await page.waitFor(`!(${shown})`, 60, 'the words going once Y is tapped');
      await waitFrames(page, 30);
      if (!((await page.eval(`__t.hudShare(${JSON.stringify(stageUrl)})`)) > 0.95)) throw new Error('no stage after Y');
    });
  }

  await check('no errors on the console', async () => {
    if (errors.length) throw new Error(errors.slice(0, 5).join(' | '));
  });
} catch (e) {
  fail('the browser run', e.stack || e.message);
} finally {
  await browser.close();
  try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 }); } catch { /* the browser's last writes */ }
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
