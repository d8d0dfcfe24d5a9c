// The browser test: headless Chromium on SwiftShader, driven over its
// DevTools protocol (a small client of our own on node's WebSocket). It
// loads "Level 1" in a 540 x 960 phone window, holds it to 1/60 s frames,
// checks the state hash against the desktop build's, turns the view with a
// synthesised touch drag, takes a screenshot and checks the picture; then
// plays past the level's auto-save, reloads the page and checks the saves
// came back from IndexedDB; last, it turns the phone to landscape at pixel
// ratio 2 and checks the canvas follows, and that a hidden tab plays no frames.
//
//   node --experimental-websocket web/browser-test.mjs APP_DIR NATIVE_ZAPPER [--bench]
//
// --bench also prints page load to first drawn frame and the frame times of
// "Level 1" played at the display's rate. Exit status 0 when every check held.
import { spawn, execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, writeFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname } from 'node:path';

const [appDir, nativeZapper, ...rest] = process.argv.slice(2);
const bench = rest.includes('--bench');
if (!appDir || !nativeZapper) {
    console.error('usage: browser-test.mjs APP_DIR NATIVE_ZAPPER [--bench]');
    process.exit(2);
}
const WIDTH = 540, HEIGHT = 960;
let failures = 0;
const check = (ok, what) => {
    console.log(`browser-test: ${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok) failures++;
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The page and its files, from a server of our own on a free port.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };
const server = createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/$/, '/index.html');
    const file = join(appDir, name.replace(/\.\./g, ''));
    if (!existsSync(file)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
    res.end(readFileSync(file));
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}`;

// Chromium, headless, with a fresh profile so IndexedDB starts empty.
const profile = mkdtempSync(join(tmpdir(), 'zapper-chromium-'));
const flags = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-gpu-sandbox', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
    `--user-data-dir=${profile}`, '--remote-debugging-port=0', `--window-size=${WIDTH},${HEIGHT}`];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');  // root only
const chromium = spawn(process.env.CHROMIUM || 'chromium', [...flags, 'about:blank'],
                       { stdio: ['ignore', 'ignore', 'pipe'] });
const wsUrl = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('chromium did not start: ' + text)), 30000);
    chromium.stderr.on('data', (d) => {
        text += d;
        const m = /DevTools listening on (ws:\S+)/.exec(text);
        if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    chromium.on('exit', (code) => reject(new Error(`chromium exited (${code}): ${text}`)));
});

// The DevTools client: one socket to the browser, one flat session to the page.
const ws = new WebSocket(wsUrl);
await new Promise((r, j) => { ws.onopen = r; ws.onerror = j; });
let nextId = 1;
const waiting = new Map();
const listeners = [];
ws.onmessage = (m) => {
    const msg = JSON.parse(m.data);
    if (msg.id && waiting.has(msg.id)) {
        const { resolve, reject } = waiting.get(msg.id);
        waiting.delete(msg.id);
        if (msg.error) reject(new Error(JSON.stringify(msg.error))); else resolve(msg.result);
    } else if (msg.method) {
        for (const l of listeners) l(msg);
    }
};
const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    const id = nextId++;
    waiting.set(id, { resolve, reject });
    ws.send(JSON.stringify({ id, method, params, sessionId }));
});
const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
const page = (method, params) => send(method, params, sessionId);
const log = [];
listeners.push((msg) => {
    if (msg.sessionId === sessionId && msg.method === 'Runtime.consoleAPICalled')
        log.push(msg.params.args.map((a) => a.value).join(' '));
});
await page('Runtime.enable');
await page('Page.enable');
await page('Emulation.setDeviceMetricsOverride',
           { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, mobile: true });
await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });

const evaluate = async (expression) => {
    const r = await page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${JSON.stringify(r.exceptionDetails)}`);
    return r.result.value;
};
const waitFor = async (expression, ms, what) => {
    const end = Date.now() + ms;
    while (Date.now() < end) {
        if (await evaluate(expression)) return true;
        await sleep(50);
    }
    throw new Error(`timed out waiting for ${what}`);
};
const load = async (query) => {
    const start = Date.now();
    await page('Page.navigate', { url: `${origin}/index.html${query}` });
    await waitFor('window.zapperReady === true', 120000, 'the game to start');
    return Date.now() - start;
};
const runFrames = async (n) => {
    const target = (await evaluate('Module._zapper_frames()')) + n;
    await evaluate(`Module._zapper_run_frames(${n})`);
    await waitFor(`Module._zapper_frames() >= ${target}`, 120000, `${n} frames`);
};
const stateHash = () => evaluate('Module.UTF8ToString(Module._zapper_state_hash())');
const nativeHash = (frames) => {
    const out = execFileSync(nativeZapper, ['--headless', '--scene', 'Level 1', '--frames', String(frames),
        '--state-hash', '--data-dir', mkdtempSync(join(tmpdir(), 'zapper-native-'))]).toString();
    return (/state-hash (\w+)/.exec(out) || [])[1];
};
// A finger down at (x, y), moved by (dx, dy) over `steps` frames, and lifted.
const drag = async (x, y, dx, dy, steps) => {
    const at = (i) => [{ x: x + dx * i / steps, y: y + dy * i / steps, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
    await runFrames(1);
    for (let i = 1; i <= steps; i++) {
        await page('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i) });
        await runFrames(1);
    }
    await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await runFrames(1);
};

try {
    // 1. Level 1, held to fixed frames: the same world as the desktop build's.
    const coldMs = await load('?scene=Level%201&fixed&hold&seed=1');
    await runFrames(120);
    const frames = await evaluate('Module._zapper_frames()');
    const web = await stateHash(), native = nativeHash(frames);
    check(web === native, `"Level 1" after ${frames} frames: state hash ${web} (native ${native})`);

    // 2. Touch is the pointer: a finger dragged across the screen turns the
    //    view, so the world goes on otherwise than without it. (The remote's
    //    buttons answer only after Play, on the start panel.)
    log.length = 0;
    await drag(270, 700, 120, 0, 10);
    await runFrames(20);
    const dragged = await stateHash(), untouched = nativeHash(frames + 32);
    check(dragged !== untouched, `a touch drag turned the view (hash ${dragged}, untouched ${untouched})`);

    // 3. The picture: drawn, not blank, the size of the phone window.
    const shot = await page('Page.captureScreenshot', { format: 'png' });
    const png = Buffer.from(shot.data, 'base64');
    writeFileSync(join(appDir, '..', 'browser-test.png'), png);
    const w = png.readUInt32BE(16), h = png.readUInt32BE(20);
    check(w === WIDTH && h === HEIGHT, `screenshot ${w} x ${h}`);
    // A WebGL canvas cannot be read back after its frame; the screenshot can.
    const colours = await evaluate(`new Promise(r => { const i = new Image(); i.onload = () => {
        const g = document.createElement('canvas'); g.width = 54; g.height = 96;
        const x = g.getContext('2d'); x.drawImage(i, 0, 0, 54, 96);
        const d = x.getImageData(0, 0, 54, 96).data; const seen = new Set();
        for (let k = 0; k < d.length; k += 4) seen.add((d[k] >> 4) << 8 | (d[k+1] >> 4) << 4 | (d[k+2] >> 4));
        r(seen.size); }; i.src = 'data:image/png;base64,${shot.data}'; })`);
    check(colours > 20, `the picture has ${colours} colours (a drawn scene, not a blank canvas)`);

    // 4. Saves survive a reload: past the level's timed auto-save (every 5 s
    //    of play), the level save is in IndexedDB, synced by the game itself.
    await runFrames(330);
    await sleep(500);
    const before = await evaluate("FS.readdir('/saves').filter(n => n[0] !== '.').sort().join(',')");
    await load('?scene=Level%201&fixed&hold&seed=1');
    const after = await evaluate("FS.readdir('/saves').filter(n => n[0] !== '.').sort().join(',')");
    check(before.length > 0 && before === after, `saves after a reload: [${after}] (before: [${before}])`);

    // 5. Rotation to landscape on a screen of pixel ratio 2: the canvas keeps
    //    9:16 inside the new window and draws at the device's pixels.
    await page('Emulation.setDeviceMetricsOverride',
               { width: HEIGHT, height: WIDTH, deviceScaleFactor: 2, mobile: true });
    await runFrames(3);
    const size = await evaluate(`(() => { const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return [c.width, c.height, Math.round(r.width), Math.round(r.height)]; })()`);
    check(size[3] === WIDTH && Math.abs(size[2] - WIDTH * 9 / 16) <= 1 &&
          Math.abs(size[0] - 2 * size[2]) <= 2 && Math.abs(size[1] - 2 * size[3]) <= 2,
          `after rotating to ${HEIGHT} x ${WIDTH} at pixel ratio 2: canvas ${size[0]} x ${size[1]} pixels, ` +
          `${size[2]} x ${size[3]} on the page`);
    await page('Emulation.setDeviceMetricsOverride',
               { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, mobile: true });

    // 6. A hidden tab plays no frames; back in view, play goes on.
    const hide = (hidden) => evaluate(`(() => {
        Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
        Object.defineProperty(document, 'visibilityState',
                              { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
        document.dispatchEvent(new Event('visibilitychange')); })()`);
    const before6 = await evaluate('Module._zapper_frames()');
    await hide(true);
    await evaluate('Module._zapper_run_frames(5)');
    await sleep(1000);
    const hiddenFrames = (await evaluate('Module._zapper_frames()')) - before6;
    await hide(false);
    await waitFor(`Module._zapper_frames() >= ${before6 + 5}`, 60000, 'frames after the tab came back');
    check(hiddenFrames === 0, `no frames while the tab was hidden (${hiddenFrames}), five once it was back`);

    if (bench) {
        // Page load to the first drawn frame, and frame times at the display's rate.
        const ms = await load('?scene=Level%201&seed=1');
        await waitFor('Module._zapper_frames() >= 1', 60000, 'the first frame');
        const first = await evaluate('Module.zapperFirstFrameMs');
        console.log(`browser-bench: page load to the first drawn frame: ${Math.round(first)} ms ` +
                    `(navigation to the game started: ${ms} ms; the first load of the run, ` +
                    `with nothing cached: ${coldMs} ms to started)`);
        await evaluate('Module.zapperFrameTimes = []');
        await waitFor('Module.zapperFrameTimes.length >= 600', 120000, '600 frames');
        const times = (await evaluate('Module.zapperFrameTimes')).slice(0, 600).sort((a, b) => a - b);
        const q = (p) => times[Math.min(times.length - 1, Math.floor(p * times.length))].toFixed(2);
        console.log(`browser-bench: "Level 1" at ${WIDTH} x ${HEIGHT}, 600 frames, time in a frame: ` +
                    `median ${q(0.5)} ms, p95 ${q(0.95)} ms`);
    }
} catch (e) {
    check(false, e.message);
    console.log(log.slice(-20).join('\n'));
} finally {
    ws.close();
    chromium.kill();
    server.close();
    await sleep(200);
    rmSync(profile, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
