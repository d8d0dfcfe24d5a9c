// The home-screen icons of the page, painted at build time from the game's
// own textures: a robot's television head, its wooden casing
// (content/textures/Tv_Casing.ppm) round a screen showing the rooms' sky
// (Sky_Gradient.ppm), with the robots' glowing eyes. Every size is painted
// at that size (no scaling of a small picture), edges smoothed by 4 x 4
// samples a pixel. The maskable icon keeps the head inside the middle 80 %,
// where launchers that cut icons to circles or squircles never reach.
//
//   node web/make-icons.mjs CONTENT_DIR OUT_DIR
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

export const ICONS = [
    { file: 'icon-180.png', size: 180, maskable: false },  // iOS home screen
    { file: 'icon-192.png', size: 192, maskable: false },  // Android home screen
    { file: 'icon-512.png', size: 512, maskable: false },  // splash screen, stores
    { file: 'icon-maskable-512.png', size: 512, maskable: true },
];

// A binary PPM (P6, 255) as { width, height, rgb }.
export function readPpm(file) {
    const data = readFileSync(file);
    const fields = [];
    let at = 0;
    while (fields.length < 4) {
        while (at < data.length && /\s/.test(String.fromCharCode(data[at]))) at++;
        if (data[at] === 0x23) {  // a comment runs to the end of its line
            while (at < data.length && data[at] !== 0x0a) at++;
            continue;
        }
        const start = at;
        while (at < data.length && !/\s/.test(String.fromCharCode(data[at]))) at++;
        if (start === at) break;
        fields.push(data.toString('latin1', start, at));
    }
    const [magic, w, h, max] = fields;
    const width = Number(w), height = Number(h);
    if (magic !== 'P6' || max !== '255' || !(width > 0) || !(height > 0) ||
        data.length < at + 1 + width * height * 3)
        throw new Error(`${file}: not a binary PPM of 8-bit samples`);
    return { width, height, rgb: data.subarray(at + 1, at + 1 + width * height * 3) };
}

const CRC = new Uint32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = CRC[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, body) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, crc]);
}
// RGBA pixels, rows from the top, as a PNG file.
export function encodePng(width, height, rgba) {
    const raw = Buffer.alloc((width * 4 + 1) * height);
    for (let y = 0; y < height; y++)
        Buffer.from(rgba.buffer, rgba.byteOffset + y * width * 4, width * 4)
            .copy(raw, y * (width * 4 + 1) + 1);  // filter byte 0: none
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header.set([8, 6, 0, 0, 0], 8);  // 8 bits, RGBA
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk('IHDR', header), chunk('IDAT', deflateSync(raw, { level: 9 })),
        chunk('IEND', Buffer.alloc(0))]);
}

const sample = (tex, u, v) => {  // nearest texel, u and v in [0, 1)
    const x = Math.min(tex.width - 1, Math.floor(u * tex.width));
    const y = Math.min(tex.height - 1, Math.floor(v * tex.height));
    const i = (y * tex.width + x) * 3;
    return [tex.rgb[i], tex.rgb[i + 1], tex.rgb[i + 2]];
};
// Inside a box of rounded corners, in the icon's unit square.
const inBox = (x, y, x0, y0, x1, y1, r) => {
    const cx = Math.min(Math.max(x, x0 + r), x1 - r), cy = Math.min(Math.max(y, y0 + r), y1 - r);
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
};
const nearSegment = (x, y, ax, ay, bx, by, r) => {
    const dx = bx - ax, dy = by - ay;
    const t = Math.max(0, Math.min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)));
    return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= r * r;
};

// The colour at a point of the unit square: the background, then the head.
function paint(x, y, casing, sky, maskable) {
    const background = [32, 34, 48];
    // The maskable icon draws the head smaller, inside its safe circle.
    const k = maskable ? 0.72 : 0.94, o = (1 - k) / 2;
    const u = (x - o) / k, v = (y - o) / k;
    const ink = [28, 28, 32], glow = [255, 230, 76];
    if (nearSegment(u, v, 0.36, 0.2, 0.22, 0.04, 0.025) || nearSegment(u, v, 0.64, 0.2, 0.78, 0.04, 0.025))
        return ink;
    if (!inBox(u, v, 0.04, 0.19, 0.96, 0.93, 0.12)) return background;
    const bezel = 0.025;
    if (inBox(u, v, 0.12, 0.28, 0.76, 0.84, 0.08)) {
        if (!inBox(u, v, 0.12 + bezel, 0.28 + bezel, 0.76 - bezel, 0.84 - bezel, 0.06)) return ink;
        // The face glows over the sky the screen shows.
        if ((u - 0.32) ** 2 + (v - 0.5) ** 2 < 0.065 ** 2 || (u - 0.56) ** 2 + (v - 0.5) ** 2 < 0.065 ** 2 ||
            nearSegment(u, v, 0.31, 0.69, 0.57, 0.69, 0.03))
            return glow;
        return sample(sky, 0.5, (v - 0.28) / 0.56 * 0.5);  // the zenith-to-horizon half
    }
    if ((u - 0.86) ** 2 + (v - 0.42) ** 2 < 0.045 ** 2 || (u - 0.86) ** 2 + (v - 0.6) ** 2 < 0.045 ** 2)
        return ink;  // the knobs
    return sample(casing, (u - 0.04) / 0.92, (v - 0.19) / 0.74);
}

export function paintIcon(size, casing, sky, maskable) {
    const rgba = new Uint8Array(size * size * 4);
    const n = 4;
    for (let py = 0; py < size; py++) {
        for (let px = 0; px < size; px++) {
            const sum = [0, 0, 0];
            for (let sy = 0; sy < n; sy++)
                for (let sx = 0; sx < n; sx++) {
                    const c = paint((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size, casing,
                                    sky, maskable);
                    for (let i = 0; i < 3; i++) sum[i] += c[i];
                }
            const at = (py * size + px) * 4;
            for (let i = 0; i < 3; i++) rgba[at + i] = Math.round(sum[i] / (n * n));
            rgba[at + 3] = 255;
        }
    }
    return rgba;
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const [contentDir, outDir] = process.argv.slice(2);
    if (!contentDir || !outDir) {
        console.error('usage: make-icons.mjs CONTENT_DIR OUT_DIR');
        process.exit(2);
    }
    const casing = readPpm(join(contentDir, 'textures', 'Tv_Casing.ppm'));
    const sky = readPpm(join(contentDir, 'textures', 'Sky_Gradient.ppm'));
    mkdirSync(outDir, { recursive: true });
    for (const { file, size, maskable } of ICONS)
        writeFileSync(join(outDir, file), encodePng(size, size, paintIcon(size, casing, sky, maskable)));
}
