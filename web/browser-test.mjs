// The browser test: headless Chromium on SwiftShader, driven over its
// DevTools protocol (a small client of our own on node's WebSocket). It
// loads "Level 1" in a 540 x 960 phone window, holds it to 1/60 s frames and
// checks the state hash against the desktop build's; then, by synthesised
// touch events, taps Play, drags the view onto a robot and taps the grow
// button, and checks the state hash and the picture against the desktop
// build given the same touches (zapper --touch); then plays past the level's
// auto-save, reloads the page and checks the saves came back from IndexedDB;
// last, it turns the phone to landscape at pixel ratio 2 and checks the
// canvas follows, and that a hidden tab plays no frames.
//
//   node --experimental-websocket web/browser-test.mjs APP_DIR NATIVE_ZAPPER [--bench]
//
// --bench also prints the download's compressed size, page load to the first
// drawn frame, and the frame times of "Level 1" played at the display's rate.
// Exit status 0 when every check held.
import { spawn, execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, writeFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { gzipSync } from 'node:zlib';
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
// One finger's script, as the page gets it and as `zapper --touch` replays
// it: [frames run before it, phase, x, y], pixels from the top-left. The
// points are ones whose trip through the page's fraction of the canvas and
// back comes out as the same whole pixel, so both builds see the same
// positions. Play on the start panel; a drag that turns the view onto a
// robot of room 1; the grow button, which needs no unlocking.
const PLAY = [[120, 'down', 270, 720], [122, 'up', 270, 720]];
const AIM = [[200, 'down', 405, 600], [202, 'move', 310, 615], [204, 'move', 215, 630],
             [206, 'move', 120, 637], [208, 'up', 120, 637]];
const GROW = [[212, 'down', 110, 724], [214, 'up', 110, 724]];
const touchArgs = (steps) => steps.flatMap(([f, phase, x, y]) => ['--touch', `${f}:${phase}:${x},${y}`]);
const nativeRun = (frames, steps, extra = []) => execFileSync(nativeZapper, ['--scene', 'Level 1',
    '--frames', String(frames), '--size', `${WIDTH}x${HEIGHT}`, ...touchArgs(steps), ...extra,
    '--data-dir', mkdtempSync(join(tmpdir(), 'zapper-native-'))],
    { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' } }).toString();
const nativeHash = (frames, steps = []) =>
    (/state-hash (\w+)/.exec(nativeRun(frames, steps, ['--headless', '--state-hash'])) || [])[1];
const touch = async ([after, phase, x, y]) => {
    const now = await evaluate('Module._zapper_frames()');
    if (after > now) await runFrames(after - now);
    const type = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' }[phase];
    // An ending touch carries no points; the page reports it where it last was.
    const touchPoints = phase === 'up' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await page('Input.dispatchTouchEvent', { type, touchPoints });
};
// A picture as the page sees it: 54 x 96 RGB samples, and its colour count.
const samples = (png) => evaluate(`new Promise(r => { const i = new Image(); i.onload = () => {
    const g = document.createElement('canvas'); g.width = 54; g.height = 96;
    const x = g.getContext('2d'); x.drawImage(i, 0, 0, 54, 96);
    r(Array.from(x.getImageData(0, 0, 54, 96).data)); };
    i.src = 'data:image/png;base64,${png.toString('base64')}'; })`);

try {
    // 1. Level 1, held to fixed frames: the same world as the desktop build's.
    const coldMs = await load('?scene=Level%201&fixed&hold&seed=1');
    await runFrames(120);
    const frames = await evaluate('Module._zapper_frames()');
    const web = await stateHash(), native = nativeHash(frames);
    check(web === native, `"Level 1" after ${frames} frames: state hash ${web} (native ${native})`);

    // 2. Touch is the pointer: Play, a drag onto a robot and the grow button,
    //    as a player's finger gives them, make the same world as the desktop
    //    build's given the same touches; without the last tap it differs.
    const script = [...PLAY, ...AIM, ...GROW];
    for (const step of script) await touch(step);
    const played = 260;
    await runFrames(played - (await evaluate('Module._zapper_frames()')));
    const web2 = await stateHash(), native2 = nativeHash(played, script);
    check(web2 === native2, `Play, a drag and the grow button by touch, after ${played} frames: ` +
          `state hash ${web2} (native ${native2})`);
    const unfired = nativeHash(played, [...PLAY, ...AIM]);
    check(web2 !== unfired, `the grow button changed the world (without it: ${unfired})`);

    // 3. The picture: the size of the phone window, drawn, and the same
    //    scene as the desktop build draws after the same touches (two
    //    rasterisers: compared on a coarse grid, by the mean difference).
    const shot = await page('Page.captureScreenshot', { format: 'png' });
    const png = Buffer.from(shot.data, 'base64');
    writeFileSync(join(appDir, '..', 'browser-test.png'), png);
    const w = png.readUInt32BE(16), h = png.readUInt32BE(20);
    check(w === WIDTH && h === HEIGHT, `screenshot ${w} x ${h}`);
    const mine = await samples(png);
    const seen = new Set();
    for (let k = 0; k < mine.length; k += 4)
        seen.add((mine[k] >> 4) << 8 | (mine[k + 1] >> 4) << 4 | (mine[k + 2] >> 4));
    check(seen.size > 20, `the picture has ${seen.size} colours (a drawn scene, not a blank canvas)`);
    const nativePng = join(mkdtempSync(join(tmpdir(), 'zapper-shot-')), 'native.png');
    nativeRun(played, script, ['--screenshot', nativePng]);
    const theirs = await samples(readFileSync(nativePng));
    let total = 0;
    for (let k = 0; k < mine.length; k += 4)
        for (let c = 0; c < 3; c++) total += Math.abs(mine[k + c] - theirs[k + c]);
    const mean = total / (mine.length / 4 * 3);
    check(mean < 12, `the picture matches the desktop build's: mean difference ${mean.toFixed(1)} of 255`);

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
        // What a phone downloads, compressed as a server would send it.
        const sizes = ['zapper.wasm', 'zapper.js', 'zapper.data', 'index.html'].map((f) =>
            [f, gzipSync(readFileSync(join(appDir, f)), { level: 9 }).length]);
        const total = sizes.reduce((sum, [, n]) => sum + n, 0);
        console.log(`browser-bench: download, gzip -9: ` +
                    sizes.map(([f, n]) => `${f} ${(n / 1000).toFixed(0)} KB`).join(', ') +
                    `; ${(total / 1e6).toFixed(2)} MB in all`);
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
