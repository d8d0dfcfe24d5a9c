// The browser test: headless Chromium on SwiftShader, driven over its
// DevTools protocol (a small client of our own on node's WebSocket), with the
// browser's default autoplay policy. The page comes from web/serve.mjs, the
// server of `scripts/web --serve`, through a proxy of ours that counts the
// bytes on the wire. The first visit goes at 4 Mbit/s and 100 ms: it checks
// the compressed transfer (brotli or gzip by Accept-Encoding), the progress
// bar and its steps, the bytes a first visit costs, that the app is
// installable, and that sound waits for a tap. Then it loads "Level 1" in a
// 540 x 960 phone window, held to 1/60 s frames, and checks the state hash
// against the desktop build's; by synthesised touch events it taps Play,
// drags the view onto a robot and taps the grow button, and checks the state
// hash and the picture against the desktop build given the same touches
// (zapper --touch), and that the tap started the sound; it plays past the
// level's auto-save and reloads the page, tapping while it loads, and checks
// the saves came back from IndexedDB and sound runs; it reloads offline and
// reaches the internet-required panel; it turns the phone to landscape at
// pixel ratio 2, checks the canvas fills it and the hint shows, and that a
// hidden tab plays no frames; it plays at 390 x 844 at pixel ratio 3; it
// checks a browser without WebGL 2 gets told so; last, a new build replaces
// the installed one and its cache, while a page of the old build keeps its
// own files.
//
//   node --experimental-websocket web/browser-test.mjs APP_DIR NATIVE_ZAPPER [--bench]
//
// Screenshots land beside APP_DIR: browser-test.png, browser-test-loading.png,
// browser-test-offline.png, browser-test-landscape.png, browser-test-ratio3.png
// and browser-test-no-webgl2.png.
// --bench also prints the first visit's bytes and time to the first frame at
// 4 Mbit/s and 100 ms (median of three visits with nothing cached), and the
// median time between animation frames over 30 s of play at 390 x 844, at
// pixel ratio 3 and 1. Exit status 0 when every check held.
import { spawn, execFileSync } from 'node:child_process';
import { createServer as createTcpServer, connect } from 'node:net';
import { get as httpGet } from 'node:http';
import { cpSync, mkdtempSync, readFileSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [appDir, nativeZapper, ...rest] = process.argv.slice(2);
const bench = rest.includes('--bench');
if (!appDir || !nativeZapper) {
    console.error('usage: browser-test.mjs APP_DIR NATIVE_ZAPPER [--bench]');
    process.exit(2);
}
const webDir = dirname(fileURLToPath(import.meta.url));
const WIDTH = 540, HEIGHT = 960;
// A phone on a slow mobile network: 4 Mbit/s each way, 100 ms round trip.
const PHONE_NETWORK = { offline: false, latency: 100, downloadThroughput: 4e6 / 8, uploadThroughput: 4e6 / 8 };
const NO_THROTTLE = { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
const FIRST_VISIT_BUDGET = 1.3e6;  // bytes over the wire
let failures = 0;
const check = (ok, what) => {
    console.log(`browser-test: ${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok) failures++;
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const children = [];

// The server scripts/web --serve runs, on a free port, serving FOLDER.
const startServer = async (folder) => {
    const child = spawn(process.execPath, ['--no-deprecation', join(webDir, 'serve.mjs'), folder, '0', '127.0.0.1'], {
        env: { ...process.env, NODE_PATH: process.env.NODE_PATH || '/usr/share/nodejs' },
        stdio: ['ignore', 'pipe', 'inherit'] });
    children.push(child);
    return new Promise((resolve, reject) => {
        let text = '';
        child.stdout.on('data', (d) => {
            text += d;
            const m = /listening on (\d+)/.exec(text);
            if (m) resolve(Number(m[1]));
        });
        child.on('exit', (code) => reject(new Error(`web/serve.mjs exited (${code}): ${text}`)));
    });
};
// In front of it, a proxy that counts what the server sends: the bytes a
// phone would receive, headers included, for the page and its worker alike.
// Pointing it at another server (a new build) drops the open connections,
// so the browser's kept-alive ones cannot reach the old server any more.
let wireBytes = 0;
let serverPort = await startServer(appDir);
const sockets = new Set();
const proxy = createTcpServer((client) => {
    const upstream = connect(serverPort, '127.0.0.1');
    for (const s of [client, upstream]) { sockets.add(s); s.on('close', () => sockets.delete(s)); }
    upstream.on('data', (d) => { wireBytes += d.length; });
    client.pipe(upstream);
    upstream.pipe(client);
    upstream.on('error', () => client.destroy());
    client.on('error', () => upstream.destroy());
});
await new Promise((r) => proxy.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${proxy.address().port}`;
const forwardTo = (port) => {
    serverPort = port;
    for (const s of sockets) s.destroy();
};
// One request straight to the server, with the Accept-Encoding given.
const rawGet = (path, encoding) => new Promise((resolve, reject) => {
    httpGet({ host: '127.0.0.1', port: serverPort, path, headers: { 'Accept-Encoding': encoding } }, (res) => {
        const parts = [];
        res.on('data', (d) => parts.push(d));
        res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
});

// Chromium, headless, with a fresh profile so IndexedDB and the caches start
// empty, and its default autoplay policy: no sound before a gesture.
const profile = mkdtempSync(join(tmpdir(), 'zapper-chromium-'));
const flags = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-gpu-sandbox', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync',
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
const responses = new Map();  // the page's responses by file name: encoding and bytes on the wire
listeners.push((msg) => {
    if (msg.sessionId !== sessionId) return;
    if (msg.method === 'Runtime.consoleAPICalled')
        log.push(msg.params.args.map((a) => a.value).join(' '));
    if (msg.method === 'Network.responseReceived') {
        const { requestId, response } = msg.params;
        const name = new URL(response.url).pathname.slice(1) || 'index.html';
        const headers = Object.fromEntries(Object.entries(response.headers).map(([k, v]) => [k.toLowerCase(), v]));
        responses.set(requestId, { name, encoding: headers['content-encoding'], status: response.status });
    }
    if (msg.method === 'Network.loadingFinished' && responses.has(msg.params.requestId))
        responses.get(msg.params.requestId).wire = msg.params.encodedDataLength;
});
await page('Runtime.enable');
await page('Page.enable');
await page('Network.enable');
const phone = (width, height, deviceScaleFactor) =>
    page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile: true });
await phone(WIDTH, HEIGHT, 1);
await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
// What the loading panel showed, as it changed: "percent|step" entries.
await page('Page.addScriptToEvaluateOnNewDocument', { source: `window.zapperShown = [];
    const zapperWatch = setInterval(() => {
        const panel = document.getElementById('loading'), step = document.getElementById('step');
        if (!panel) { if (document.readyState !== 'loading') clearInterval(zapperWatch); return; }
        const seen = panel.getAttribute('aria-valuenow') + '|' + step.textContent;
        if (window.zapperShown[window.zapperShown.length - 1] !== seen) window.zapperShown.push(seen);
    }, 5);` });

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
// "Level 1" with seed 1; ?windowed keeps the page from asking for the whole
// screen on the first tap, which resizes the window, so the touches land
// where the desktop build, in a window of a fixed size, has them.
// HELD plays 1/60 s frames when the test asks, with the 3D scene at full
// scale, as the desktop build draws a screenshot.
const GAME = '?scene=Level%201&seed=1&windowed';
const HELD = `${GAME}&fixed&hold&render-scale=1`;
const navigate = (query) => page('Page.navigate', { url: `${origin}/index.html${query}` });
const load = async (query) => {
    const start = Date.now();
    await navigate(query);
    await waitFor('window.zapperReady === true', 120000, 'the game to start');
    return Date.now() - start;
};
const runFrames = async (n) => {
    const target = (await evaluate('Module._zapper_frames()')) + n;
    await evaluate(`Module._zapper_run_frames(${n})`);
    await waitFor(`Module._zapper_frames() >= ${target}`, 120000, `${n} frames`);
};
const stateHash = () => evaluate('Module.UTF8ToString(Module._zapper_state_hash())');
const objectActive = (name) => evaluate(`Module.ccall('zapper_object_active', 'number', ['string'], ['${name}'])`);
const soundStates = () => evaluate("Object.values(AL.contexts).map(c => c.audioCtx.state).join(',')");
const screenshot = async (name) => {
    const shot = await page('Page.captureScreenshot', { format: 'png' });
    const png = Buffer.from(shot.data, 'base64');
    writeFileSync(join(appDir, '..', name), png);
    return png;
};
// One finger's script, as the page gets it and as `zapper --touch` replays
// it: [frames run before it, phase, x, y], pixels from the top-left. The
// points are ones whose trip through the page's fraction of the canvas and
// back comes out as the same whole pixel, so both builds see the same
// positions. Play on the start panel; a drag that turns the view onto a
// robot of room 1; the grow button, which needs no unlocking.
const PLAY = [[120, 'down', 270, 720], [122, 'up', 270, 720]];
const AIM = [[200, 'down', 405, 600], [202, 'move', 310, 615], [204, 'up', 310, 615]];
const GROW = [[212, 'down', 310, 720], [214, 'up', 310, 720]];
const touchArgs = (steps) => steps.flatMap(([f, phase, x, y]) => ['--touch', `${f}:${phase}:${x},${y}`]);
const nativeRun = (frames, steps, extra = []) => execFileSync(nativeZapper, ['--scene', 'Level 1',
    '--frames', String(frames), '--size', `${WIDTH}x${HEIGHT}`, ...touchArgs(steps), ...extra,
    '--data-dir', mkdtempSync(join(tmpdir(), 'zapper-native-'))],
    // Mesa's shader compiler keeps a few blocks for the process's life, as
    // in the GL test programs: no leak check for these runs.
    { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen',
             ASAN_OPTIONS: `${process.env.ASAN_OPTIONS || ''}:detect_leaks=0` } }).toString();
const nativeHash = (frames, steps = []) =>
    (/state-hash (\w+)/.exec(nativeRun(frames, steps, ['--headless', '--state-hash'])) || [])[1];
const fingerAt = (type, x, y) => page('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
const touch = async ([after, phase, x, y]) => {
    const now = await evaluate('Module._zapper_frames()');
    if (after > now) await runFrames(after - now);
    // An ending touch carries no points; the page reports it where it last was.
    await fingerAt({ down: 'touchStart', move: 'touchMove', up: 'touchEnd' }[phase], x, y);
};
// A picture as the page sees it: 54 x 96 RGB samples, and its colour count.
const samples = (png) => evaluate(`new Promise(r => { const i = new Image(); i.onload = () => {
    const g = document.createElement('canvas'); g.width = 54; g.height = 96;
    const x = g.getContext('2d'); x.drawImage(i, 0, 0, 54, 96);
    r(Array.from(x.getImageData(0, 0, 54, 96).data)); };
    i.src = 'data:image/png;base64,${png.toString('base64')}'; })`);
// Play on the start panel of a 390 x 844 phone, once its entrance is over:
// 2.5 s of the game's time, whose frames count at most 0.1 s each.
const tapPlay = async () => {
    await sleep(2500);
    await waitFor('Module._zapper_frames() >= 25', 60000, 'the start panel');
    await fingerAt('touchStart', 195, 632);
    await fingerAt('touchEnd', 195, 632);
};
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
// The time between animation frames, in ms, over `seconds` of play.
const frameGaps = (seconds) => evaluate(`new Promise(done => {
    const gaps = []; let last = 0; const end = performance.now() + ${seconds * 1000};
    const tick = (t) => { if (last) gaps.push(t - last); last = t;
                          if (t < end) requestAnimationFrame(tick); else done(gaps); };
    requestAnimationFrame(tick); })`);

try {
    // 0. What the server sends: each file compressed as the request accepts,
    //    with its encoding named, revalidated on every visit (no-cache, an
    //    ETag), and the same bytes once decoded.
    const wasm = readFileSync(join(appDir, 'zapper.wasm'));
    for (const [accept, encoding, decode] of [['br, gzip, deflate', 'br', brotliDecompressSync],
                                              ['gzip', 'gzip', gunzipSync], ['identity', undefined, (b) => b]]) {
        const r = await rawGet('/zapper.wasm', accept);
        const same = r.status === 200 && decode(r.body).equals(wasm);
        check(same && r.headers['content-encoding'] === encoding && r.headers['content-type'] === 'application/wasm' &&
              r.headers['cache-control'] === 'no-cache' && !!r.headers.etag && /accept-encoding/i.test(r.headers.vary),
              `zapper.wasm for "Accept-Encoding: ${accept}": ${r.body.length} bytes, encoding ` +
              `${r.headers['content-encoding'] || 'none'}, ${r.headers['content-type']}, ` +
              `cache-control ${r.headers['cache-control']}, vary ${r.headers.vary}${same ? '' : ', NOT the build\'s bytes'}`);
    }

    // 1. The first visit, on a phone's network: compressed files, a progress
    //    bar of the bytes and then of the steps, no sound before a tap, the
    //    offline copy installed, and the app installable.
    await page('Network.emulateNetworkConditions', PHONE_NETWORK);
    const coldMs = await load(HELD);
    await page('Network.emulateNetworkConditions', NO_THROTTLE);
    const got = [...responses.values()];
    const wasmResponse = got.find((r) => r.name === 'zapper.wasm');
    check(wasmResponse && wasmResponse.encoding === 'br' && wasmResponse.wire < wasm.length / 2,
          `the page got zapper.wasm as ${wasmResponse && wasmResponse.encoding}: ` +
          `${wasmResponse && wasmResponse.wire} bytes on the wire for ${wasm.length}`);
    const shown = await evaluate('window.zapperShown');
    const percents = shown.map((s) => Number(s.split('|')[0]));
    const steps = shown.map((s) => s.split('|')[1]);
    check(percents.some((p) => p > 0 && p < 100) && percents.includes(100) &&
          steps.some((s) => /^Downloading… \d+ %$/.test(s)) &&
          steps.some((s) => ['Preparing the game…', 'Reading your saves…', 'Starting…'].includes(s)) &&
          !(await evaluate("!!document.getElementById('loading')")),
          `the loading bar went through ${[...new Set(percents)].length} values ` +
          `and the steps [${[...new Set(steps.filter((s) => !s.startsWith('Downloading')))].join(', ')}], then left`);
    check(await soundStates() === 'suspended', `before any tap the sound is ${await soundStates()}`);
    await waitFor('navigator.serviceWorker.ready.then(r => !!r.active)', 60000, 'the service worker');
    await sleep(300);
    const firstVisit = wireBytes;
    check(firstVisit <= FIRST_VISIT_BUDGET, `the first visit, offline copy included: ` +
          `${(firstVisit / 1e6).toFixed(2)} MB over the wire (at most ${FIRST_VISIT_BUDGET / 1e6} MB)`);
    const { installabilityErrors } = await page('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0,
          `installable: ${JSON.stringify(installabilityErrors.map((e) => e.errorId)) || 'no errors'}`);
    console.log(`browser-test: the first visit at 4 Mbit/s and 100 ms started the game after ${coldMs} ms`);

    // 2. Level 1, held to fixed frames: the same world as the desktop build's.
    await runFrames(120);
    const frames = await evaluate('Module._zapper_frames()');
    const web = await stateHash(), native = nativeHash(frames);
    check(web === native, `"Level 1" after ${frames} frames: state hash ${web} (native ${native})`);

    // 3. Touch is the pointer: Play, a drag onto a robot and the grow button,
    //    as a player's finger gives them, make the same world as the desktop
    //    build's given the same touches; without the last tap it differs.
    //    The first tap starts the sound.
    const script = [...PLAY, ...AIM, ...GROW];
    for (const step of script) await touch(step);
    const played = 260;
    await runFrames(played - (await evaluate('Module._zapper_frames()')));
    const web2 = await stateHash(), native2 = nativeHash(played, script);
    check(web2 === native2, `Play, a drag and the grow button by touch, after ${played} frames: ` +
          `state hash ${web2} (native ${native2})`);
    const unfired = nativeHash(played, [...PLAY, ...AIM]);
    check(web2 !== unfired, `the grow button changed the world (without it: ${unfired})`);
    await waitFor('window.zapperSoundUnlocked === true', 5000, 'the sound to start').catch(() => {});
    check(await soundStates() === 'running', `after the first tap the sound is ${await soundStates()}`);

    // 4. The picture: the size of the phone window, drawn, and the same
    //    scene as the desktop build draws after the same touches (two
    //    rasterisers: compared on a coarse grid, by the mean difference).
    const png = await screenshot('browser-test.png');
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

    // 5. Saves survive a reload: past the level's timed auto-save (every 5 s
    //    of play), the level save is in IndexedDB, synced by the game itself.
    //    A tap while the page loads is not lost on the sound: once the game
    //    is up, it runs.
    await runFrames(330);
    await sleep(500);
    const savesNow = "FS.readdir('/saves').filter(n => n[0] !== '.').sort().join(',')";
    const before = await evaluate(savesNow);
    // From the network, slowly, so the tap surely comes while it loads.
    await page('Network.setBypassServiceWorker', { bypass: true });
    await page('Network.emulateNetworkConditions', PHONE_NETWORK);
    await navigate(HELD);
    await waitFor("!!document.getElementById('loading') && !window.zapperReady", 60000, 'the page to load');
    await fingerAt('touchStart', 270, 300);
    await fingerAt('touchEnd', 270, 300);
    const tappedWhileLoading = !(await evaluate('!!window.zapperReady'));
    await screenshot('browser-test-loading.png');
    await waitFor('window.zapperReady === true', 120000, 'the game to start');
    await page('Network.emulateNetworkConditions', NO_THROTTLE);
    await page('Network.setBypassServiceWorker', { bypass: false });
    const after = await evaluate(savesNow);
    check(before.length > 0 && before === after, `saves after a reload: [${after}] (before: [${before}])`);
    await waitFor('window.zapperSoundUnlocked === true', 5000, 'the sound to start').catch(() => {});
    check(tappedWhileLoading && await soundStates() === 'running',
          `a tap while loading${tappedWhileLoading ? '' : ' (came too late)'}: once started the sound is ` +
          `${await soundStates()}`);

    // 6. Offline, the page opens from the worker's cache, the game starts
    //    with its saves and shows the internet-required panel; back online,
    //    the panel goes.
    await page('Network.emulateNetworkConditions', { ...NO_THROTTLE, offline: true });
    await load(HELD);
    await runFrames(2);
    const offlineSaves = await evaluate(savesNow);
    const panelOffline = await objectActive('Internet');
    await screenshot('browser-test-offline.png');
    await page('Network.emulateNetworkConditions', NO_THROTTLE);
    await waitFor('navigator.onLine', 5000, 'the page to see the network');
    await sleep(1100);  // the game reads the page's online flag once a second
    await runFrames(2);
    const panelOnline = await objectActive('Internet');
    check(panelOffline === 1 && panelOnline === 0 && offlineSaves === before,
          `reloaded offline: the game started with saves [${offlineSaves}], the internet-required panel ` +
          `${panelOffline ? 'up' : 'NOT up'}; online again it is ${panelOnline ? 'STILL up' : 'gone'}`);

    // 7. Rotation to landscape on a screen of pixel ratio 2: the canvas fills
    //    the new window at the device's pixels, and a hint says the game is
    //    made for holding upright.
    await phone(HEIGHT, WIDTH, 2);
    await runFrames(3);
    const size = await evaluate(`(() => { const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return [c.width, c.height, Math.round(r.width), Math.round(r.height)]; })()`);
    const hint = await evaluate("document.getElementById('turn').classList.contains('shown')");
    await screenshot('browser-test-landscape.png');
    check(size[2] === HEIGHT && size[3] === WIDTH && Math.abs(size[0] - 2 * HEIGHT) <= 2 &&
          Math.abs(size[1] - 2 * WIDTH) <= 2 && hint,
          `after rotating to ${HEIGHT} x ${WIDTH} at pixel ratio 2: canvas ${size[0]} x ${size[1]} pixels, ` +
          `${size[2]} x ${size[3]} on the page, the turn hint ${hint ? 'shown' : 'NOT shown'}`);
    await phone(WIDTH, HEIGHT, 1);

    // 8. A hidden tab plays no frames; back in view, play goes on.
    const hide = (hidden) => evaluate(`(() => {
        Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
        Object.defineProperty(document, 'visibilityState',
                              { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
        document.dispatchEvent(new Event('visibilitychange')); })()`);
    const before8 = await evaluate('Module._zapper_frames()');
    await hide(true);
    await evaluate('Module._zapper_run_frames(5)');
    await sleep(1000);
    const hiddenFrames = (await evaluate('Module._zapper_frames()')) - before8;
    await hide(false);
    await waitFor(`Module._zapper_frames() >= ${before8 + 5}`, 60000, 'frames after the tab came back');
    check(hiddenFrames === 0, `no frames while the tab was hidden (${hiddenFrames}), five once it was back`);

    // 9. A phone of pixel ratio 3 (390 x 844): the canvas has every device
    //    pixel (the interface draws at full resolution), the first tap asks
    //    for the whole screen, and the game plays at the display's rate.
    await phone(390, 844, 3);
    await load('?scene=Level%201&seed=1');
    await tapPlay();
    await sleep(300);
    const fullscreen = await evaluate('document.fullscreenElement === document.documentElement');
    const start9 = await evaluate('Module._zapper_frames()');
    const gaps = await frameGaps(3);
    const played9 = (await evaluate('Module._zapper_frames()')) - start9;
    const canvas3 = await evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]");
    await screenshot('browser-test-ratio3.png');
    check(canvas3[0] === 1170 && canvas3[1] === 2532 && played9 > 10 && fullscreen,
          `390 x 844 at pixel ratio 3: the first tap ${fullscreen ? 'took' : 'did NOT take'} the whole screen; ` +
          `canvas ${canvas3[0]} x ${canvas3[1]}, ${played9} frames in 3 s ` +
          `(median ${median(gaps).toFixed(1)} ms between frames)`);
    await phone(WIDTH, HEIGHT, 1);

    // 10. Without WebGL 2 the page says so, in words, and what to try.
    const { identifier } = await page('Page.addScriptToEvaluateOnNewDocument', { source: `
        const zapperGetContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
            return kind === 'webgl2' ? null : zapperGetContext.call(this, kind, ...rest); };` });
    await navigate('?scene=Level%201');
    await waitFor('!!window.zapperFailure', 30000, 'the page to give up');
    const told = await evaluate("document.getElementById('failure').innerText");
    await screenshot('browser-test-no-webgl2.png');
    check(/cannot run Zapper/.test(told) && /up-to-date browser/.test(told) &&
          await evaluate("typeof window.Module === 'undefined'"),
          `without WebGL 2 the page says: "${told.replace(/\s+/g, ' ')}" (and loads nothing)`);
    await page('Page.removeScriptToEvaluateOnNewDocument', { identifier });

    // 11. A new build replaces the installed one: served from a copy whose
    //     page changed, the page of the old build keeps the old build's files
    //     while the new worker waits; once the old page is gone, the new
    //     build runs and only its cache is left.
    const copy = mkdtempSync(join(tmpdir(), 'zapper-app-'));
    const webCopy = mkdtempSync(join(tmpdir(), 'zapper-web-'));
    cpSync(appDir, copy, { recursive: true });
    cpSync(webDir, webCopy, { recursive: true });
    writeFileSync(join(webCopy, 'index.html'),
                  readFileSync(join(webDir, 'index.html'), 'utf8').replace('<title>', '<!-- build B --><title>'));
    execFileSync(process.execPath, [join(webDir, 'finish-app.mjs'), copy, webCopy, join(webDir, '..', 'content')]);
    await load(HELD);
    const oldCaches = await evaluate('caches.keys()');
    const firstServer = serverPort;
    forwardTo(await startServer(copy));
    await evaluate('navigator.serviceWorker.getRegistration().then(r => r.update())');
    await waitFor('navigator.serviceWorker.getRegistration().then(r => !!r.waiting)', 60000, 'the new worker');
    const oldPageGets = await evaluate("fetch('index.html').then(r => r.text()).then(t => t.includes('build B'))");
    await page('Page.navigate', { url: 'about:blank' });
    await sleep(500);
    await load(HELD);
    const newPage = await evaluate("document.documentElement.outerHTML.includes('build B')");
    const newCaches = await evaluate('caches.keys()');
    check(!oldPageGets && newPage && newCaches.length === 1 && oldCaches.length === 1 && newCaches[0] !== oldCaches[0],
          `a new build: the old page read ${oldPageGets ? 'the NEW' : 'its own'} files while the new worker ` +
          `waited; then the page is the ${newPage ? 'new' : 'OLD'} one, caches [${oldCaches}] became [${newCaches}]`);
    forwardTo(firstServer);
    rmSync(copy, { recursive: true, force: true });
    rmSync(webCopy, { recursive: true, force: true });

    if (bench) {
        // A first visit on a phone's network, three times with nothing
        // cached: the bytes over the wire and the time to the first frame.
        const visits = [];
        for (let i = 0; i < 3; i++) {
            await page('Page.navigate', { url: 'about:blank' });
            await page('Storage.clearDataForOrigin', { origin, storageTypes: 'service_workers,cache_storage' });
            await page('Network.clearBrowserCache');
            await sleep(500);
            await page('Network.emulateNetworkConditions', PHONE_NETWORK);
            const bytesBefore = wireBytes;
            await load(GAME);
            await waitFor('Module._zapper_frames() >= 1', 60000, 'the first frame');
            const first = await evaluate('Module.zapperFirstFrameMs');
            const bytes = wireBytes - bytesBefore;
            await page('Network.emulateNetworkConditions', NO_THROTTLE);
            visits.push({ first, bytes });
        }
        console.log(`browser-bench: first visit at 4 Mbit/s and 100 ms, nothing cached: first frame after ` +
                    `${visits.map((v) => Math.round(v.first)).join(', ')} ms (median ` +
                    `${Math.round(median(visits.map((v) => v.first)))} ms); ${visits.map((v) =>
                        (v.bytes / 1e6).toFixed(3)).join(', ')} MB over the wire before the first frame`);
        // What each file costs on the wire, as the server sends it to a browser
        // that takes brotli, and to one that takes gzip only.
        const sizes = ['zapper.wasm', 'zapper.js', 'zapper.data', 'index.html', 'sw.js'].map((f) => {
            const size = (ext) => readFileSync(join(appDir, f + ext)).length;
            return `${f} ${(size('.br') / 1000).toFixed(0)} / ${(size('.gz') / 1000).toFixed(0)} KB`;
        });
        console.log(`browser-bench: files, brotli / gzip: ${sizes.join(', ')}`);
        // The world's frame and its GL calls, at 540 x 960 and the display's rate.
        await phone(WIDTH, HEIGHT, 1);
        await load(GAME);
        await evaluate('Module.zapperFrameTimes = []');
        await waitFor('Module.zapperFrameTimes.length >= 600', 120000, '600 frames');
        const times = (await evaluate('Module.zapperFrameTimes')).slice(0, 600).sort((a, b) => a - b);
        const q = (p) => times[Math.min(times.length - 1, Math.floor(p * times.length))].toFixed(2);
        console.log(`browser-bench: "Level 1" at ${WIDTH} x ${HEIGHT}, 600 frames, time in a frame: ` +
                    `median ${q(0.5)} ms, p95 ${q(0.95)} ms`);
        // 30 s of play at 390 x 844, at pixel ratio 3 and at 1.
        const medians = {}, scales = {};
        for (const ratio of [3, 1]) {
            await phone(390, 844, ratio);
            await load(GAME);
            await tapPlay();
            medians[ratio] = median(await frameGaps(30));
            scales[ratio] = await evaluate('Module._zapper_render_scale()');
        }
        // The floor under that: a bare WebGL 2 canvas of every device pixel
        // at pixel ratio 3, one full-screen triangle a frame (the least a
        // full-resolution interface over a scaled-up scene costs).
        await phone(390, 844, 3);
        await page('Page.navigate', { url: 'data:text/html,<meta name=viewport content=width=device-width>' +
            '<body style=margin:0><canvas id=c style="display:block;width:100vw;height:100vh"></canvas>' });
        await sleep(1000);
        const bare = await evaluate(`new Promise(done => {
            const c = document.getElementById('c');
            c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
            const gl = c.getContext('webgl2');
            const shader = (kind, text) => { const s = gl.createShader(kind); gl.shaderSource(s, text);
                                             gl.compileShader(s); return s; };
            const program = gl.createProgram();
            gl.attachShader(program, shader(gl.VERTEX_SHADER,
                '#version 300 es\\nin vec2 p; void main() { gl_Position = vec4(p, 0, 1); }'));
            gl.attachShader(program, shader(gl.FRAGMENT_SHADER, '#version 300 es\\nprecision mediump float; ' +
                'out vec4 o; void main() { o = vec4(gl_FragCoord.xy / 3000.0, 0.5, 1); }'));
            gl.linkProgram(program); gl.useProgram(program);
            gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
            gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
            gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
            const gaps = []; let last = 0; const end = performance.now() + 10000;
            const tick = (t) => { gl.clear(gl.COLOR_BUFFER_BIT); gl.drawArrays(gl.TRIANGLES, 0, 3);
                                  if (last) gaps.push(t - last); last = t;
                                  if (t < end) requestAnimationFrame(tick); else done([c.width, c.height, gaps]); };
            requestAnimationFrame(tick); })`);
        console.log(`browser-bench: a bare WebGL 2 canvas of ${bare[0]} x ${bare[1]} (390 x 844 at pixel ratio 3), ` +
                    `one full-screen triangle a frame, 10 s: median ${median(bare[2]).toFixed(1)} ms between frames`);
        await phone(WIDTH, HEIGHT, 1);
        console.log(`browser-bench: 390 x 844, 30 s of "Level 1", median time between animation frames: ` +
                    `${medians[3].toFixed(1)} ms at pixel ratio 3, ${medians[1].toFixed(1)} ms at 1 ` +
                    `(ratio ${(medians[3] / medians[1]).toFixed(2)}); the 3D scene's scale at the end ` +
                    `${scales[3].toFixed(2)} and ${scales[1].toFixed(2)}`);
    }
} catch (e) {
    check(false, e.message);
    console.log(log.slice(-20).join('\n'));
} finally {
    ws.close();
    chromium.kill();
    for (const child of children) child.kill();
    proxy.close();
    await sleep(200);
    rmSync(profile, { recursive: true, force: true });
}
console.log(`browser-test: ${failures ? failures + ' check(s) failed' : 'every check held'}`);
process.exit(failures ? 1 : 0);
