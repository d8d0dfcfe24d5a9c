// Makes the linked browser build an installable app: copies the page and its
// manifest beside zapper.js, paints the icons, writes the service worker
// with the build's content hash, and compresses every file a browser fetches
// to .br and .gz once, so the server only picks (web/serve.mjs). A file is
// written only when its content changes, so a build with nothing new leaves
// the folder as it was.
//
//   node web/finish-app.mjs APP_DIR WEB_DIR CONTENT_DIR
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { ICONS, encodePng, paintIcon, readPpm } from './make-icons.mjs';

const [appDir, webDir, contentDir] = process.argv.slice(2);
if (!appDir || !webDir || !contentDir) {
    console.error('usage: finish-app.mjs APP_DIR WEB_DIR CONTENT_DIR');
    process.exit(2);
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };
const typeOf = (name) => TYPES[name.slice(name.lastIndexOf('.'))] || 'application/octet-stream';

function writeIfChanged(file, bytes) {
    if (existsSync(file) && readFileSync(file).equals(Buffer.from(bytes))) return;
    writeFileSync(file, bytes);
}
const need = (file) => {
    if (!existsSync(file)) throw new Error(`${file}: missing (was zapper linked?)`);
    return readFileSync(file);
};

// The page counts its download against the sizes of the game's three files.
const sizes = Object.fromEntries(['zapper.js', 'zapper.wasm', 'zapper.data'].map(
    (name) => [name, need(join(appDir, name)).length]));
const page = need(join(webDir, 'index.html')).toString();
if (!page.includes('@ZAPPER_SIZES@')) throw new Error(`${join(webDir, 'index.html')}: no @ZAPPER_SIZES@`);
writeIfChanged(join(appDir, 'index.html'), page.replace('@ZAPPER_SIZES@', JSON.stringify(sizes)));
writeIfChanged(join(appDir, 'manifest.webmanifest'), need(join(webDir, 'manifest.webmanifest')));
const casing = readPpm(join(contentDir, 'textures', 'Tv_Casing.ppm'));
const sky = readPpm(join(contentDir, 'textures', 'Sky_Gradient.ppm'));
for (const { file, size, maskable } of ICONS)
    writeIfChanged(join(appDir, file), encodePng(size, size, paintIcon(size, casing, sky, maskable)));

// The build: every file the page needs, each with its digest; the hash of
// them all names the build and its cache.
const names = ['index.html', 'manifest.webmanifest', 'zapper.js', 'zapper.wasm', 'zapper.data',
               ...ICONS.map((i) => i.file)];
const files = names.map((url) => ({
    url, type: typeOf(url), sha256: createHash('sha256').update(need(join(appDir, url))).digest('hex') }));
const build = createHash('sha256').update(files.map((f) => `${f.url} ${f.sha256}\n`).join(''))
    .digest('hex').slice(0, 16);
const worker = need(join(webDir, 'service-worker.js')).toString()
    .replace('@ZAPPER_BUILD@', build).replace('@ZAPPER_FILES@', JSON.stringify(files, null, 4));
writeIfChanged(join(appDir, 'sw.js'), worker);

// Pictures are compressed already; everything else goes out as brotli or gzip.
for (const name of [...names, 'sw.js']) {
    if (name.endsWith('.png')) continue;
    const file = join(appDir, name);
    const stamp = statSync(file).mtimeMs;
    const fresh = (f) => existsSync(f) && statSync(f).mtimeMs >= stamp;
    if (fresh(`${file}.br`) && fresh(`${file}.gz`)) continue;
    const bytes = readFileSync(file);
    writeFileSync(`${file}.br`, brotliCompressSync(bytes, { params: {
        [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
        [constants.BROTLI_PARAM_LGWIN]: constants.BROTLI_MAX_WINDOW_BITS,
        [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }));
    writeFileSync(`${file}.gz`, gzipSync(bytes, { level: 9 }));
}
console.log(`web: build ${build}: ${files.length} files and sw.js, compressed`);
