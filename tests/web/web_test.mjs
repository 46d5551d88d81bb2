// The browser build in a real browser: headless Chromium opens the served page and plays it through
// the DevTools protocol as a player would (keys, touch), checking what the canvas shows against the
// native runner's pictures, and measuring the page's frame intervals and CPU time per frame.
//
// Usage: node web_test.mjs --url URL --chromium PATH --out DIR --title-shot PNG --stage-shot PNG
// Prints one line per check (PASS, FAIL or SKIP), the figures, and "N passed, N failed, N skipped".
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Browser, sleep } from './cdp.mjs';

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['url', 'chromium', 'out', 'title-shot', 'stage-shot']) {
  if (!args[need]) { console.error(`web_test: --${need} is missing`); process.exit(2); }
}
fs.mkdirSync(args.out, { recursive: true });

let passed = 0, failed = 0, skipped = 0;
const figures = [];
function pass(name, detail = '') { ++passed; console.log(`PASS ${name}${detail ? ': ' + detail : ''}`); }
function fail(name, why) { ++failed; console.log(`FAIL ${name}: ${why}`); }
function skip(name, why) { ++skipped; console.log(`SKIP ${name}: ${why}`); }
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

// Keys as a keyboard sends them (code for SDL's scancode, key for the page).
const KEYS = {
  z: { key: 'z', code: 'KeyZ', windowsVirtualKeyCode: 90, text: 'z' },
  space: { key: ' ', code: 'Space', windowsVirtualKeyCode: 32, text: ' ' },
  left: { key: 'ArrowLeft', code: 'ArrowLeft', windowsVirtualKeyCode: 37 },
  up: { key: 'ArrowUp', code: 'ArrowUp', windowsVirtualKeyCode: 38 },
  right: { key: 'ArrowRight', code: 'ArrowRight', windowsVirtualKeyCode: 39 },
  f11: { key: 'F11', code: 'F11', windowsVirtualKeyCode: 122 },
};
async function keyDown(page, k) { await page.send('Input.dispatchKeyEvent', { type: 'keyDown', ...KEYS[k] }); }
async function keyUp(page, k) {
  const { text, ...rest } = KEYS[k];
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...rest });
}
async function press(page, k, holdMs = 60) { await keyDown(page, k); await sleep(holdMs); await keyUp(page, k); }
async function touch(page, type, x, y) {
  await page.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}
async function tap(page, x, y) { await touch(page, 'touchStart', x, y); await sleep(60); await touch(page, 'touchEnd', x, y); }

// What the page is given to look at its own canvas: the picture's pixels, the HUD's labels against
// the native stage picture, and where the ship is (its picture found in the lower part).
const PAGE_TOOLS = `window.__t = {
  async imageData(src) {
    const bitmap = await createImageBitmap(src instanceof Blob ? src : await (await fetch(src)).blob());
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    return g.getImageData(0, 0, bitmap.width, bitmap.height);
  },
  canvas() { return document.getElementById('canvas').getContext('2d').getImageData(0, 0, 385, 450); },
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
  brightness() {
    const d = this.canvas().data;
    let sum = 0;
    for (let i = 0; i < d.length; i += 4) sum += d[i] + d[i + 1] + d[i + 2];
    return sum / (d.length / 4) / 3;
  },
}; true`;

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
  await page.waitFor(`window.mm2Frames.count() >= ${target}`, 30, what || `${n} frames`);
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
const browser = await Browser.launch(args.chromium, profile);
const errors = [];
try {
  const titleUrl = 'data:image/png;base64,' + fs.readFileSync(args['title-shot']).toString('base64');
  const stageUrl = 'data:image/png;base64,' + fs.readFileSync(args['stage-shot']).toString('base64');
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

  await press(page, 'space');
  await check('a key starts the game', () => waitFrames(page, 120, 'the title\'s first 120 frames'));
  await waitFrames(page, 10);
  await screenshot(page, 'title.png');
  await check('the title matches the Linux title picture pixel for pixel', async () => {
    const file = path.join(args.out, 'title-canvas.png');
    await saveCanvas(page, file);
    const n = differingPixels(file, args['title-shot']);
    if (n !== 0) throw new Error(`${n} pixels differ from ${args['title-shot']}`);
  });
  await check('the canvas follows a resize: 2x in a 900 x 1000 window', async () => {
    await page.send('Emulation.setDeviceMetricsOverride', { width: 900, height: 1000, deviceScaleFactor: 1, mobile: false });
    await sleep(200);
    const r = await page.eval(`(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()`);
    await screenshot(page, 'title-2x.png');
    await page.send('Emulation.setDeviceMetricsOverride', { width: 600, height: 700, deviceScaleFactor: 1, mobile: false });
    if (r[2] !== 770 || r[3] !== 900 || Math.abs(r[0] - 65) > 1 || Math.abs(r[1] - 50) > 1) throw new Error(`at ${r}`);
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

    // ---- Focus lost, tab hidden: the game waits with the PAUSE picture, and goes on after.
    for (const [what, away, back] of [
      ['a lost focus', `window.dispatchEvent(new FocusEvent('blur'))`, `window.dispatchEvent(new FocusEvent('focus'))`],
      ['a hidden tab',
       `Object.defineProperty(document, 'hidden', { configurable: true, get: () => true }); document.dispatchEvent(new Event('visibilitychange'))`,
       `Object.defineProperty(document, 'hidden', { configurable: true, get: () => false }); document.dispatchEvent(new Event('visibilitychange'))`],
    ]) {
      await check(`${what} pauses the game with the PAUSE picture`, async () => {
        const lit = await page.eval('__t.brightness()');
        await page.eval(away);
        await sleep(300);
        const a = await frames(page);
        await sleep(700);
        const b = await frames(page);
        const dim = await page.eval('__t.brightness()');
        if (what === 'a lost focus') await screenshot(page, 'pause.png');
        await page.eval(back);
        await waitFrames(page, 20, 'the game going on after the pause');
        if (b !== a) throw new Error(`${b - a} frames while paused`);
        if (!(dim < lit * 0.8)) throw new Error(`the canvas not dimmed (${lit.toFixed(1)} -> ${dim.toFixed(1)})`);
        return `brightness ${lit.toFixed(1)} -> ${dim.toFixed(1)}, no frame in 0.7 s`;
      });
    }
  }
  skip('P pauses', 'TODO: the pause key comes with the window comforts (issue 20), not yet on main');

  // ---- The kept files' folder survives a reload.
  await check('a file written to the kept folder survives a reload', async () => {
    await page.eval(`FS.mkdirTree('/saved/data/morutemorute2'); FS.writeFile('/saved/data/morutemorute2/probe', 'kept ' + 42); Module.onFileWritten(); true`);
    await sleep(500);
    await open(page, 600, 700, false);
    const text = await page.eval(`(() => { try { return FS.readFile('/saved/data/morutemorute2/probe', { encoding: 'utf8' }); } catch (e) { return 'missing'; } })()`);
    if (text !== 'kept 42') throw new Error(`after the reload: ${text}`);
    const env = await page.eval(`ENV.XDG_DATA_HOME + ' ' + ENV.XDG_CONFIG_HOME`);
    return `XDG folders ${env}`;
  });
  skip('a reload keeps a best score', 'TODO: the kept best score comes with the window comforts (issue 20), not yet on main');

  // ---- Blocked storage: the game still starts.
  await check('blocked storage leaves the game playable', async () => {
    const blocked = await browser.newPage();
    await blocked.send('Page.enable');
    await blocked.send('Page.addScriptToEvaluateOnNewDocument', { source: `Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('blocked', 'SecurityError'); } });` });
    await open(blocked, 600, 700, false);
    await press(blocked, 'space');
    await waitFrames(blocked, 60, 'frames without storage');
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

  // ---- A phone: touch starts the game, taps turn the pages, a drag steers.
  await check('on a phone (390 x 844, touch) a tap starts the game', async () => {
    await open(page, 390, 844, true);
    await screenshot(page, 'phone-prompt.png');
    await tap(page, 195, 700);
    await waitFrames(page, 130, 'the title after a tap');
  });
  await screenshot(page, 'phone-title.png');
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
      await page.waitFor(`!(${shown})`, 10, 'the words going once Y is tapped');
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
}
console.log(`${passed} passed, ${failed} failed, ${skipped} skipped`);
process.exit(failed ? 1 : 0);
