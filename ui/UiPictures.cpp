#include "ui/UiPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/render/Texture.h"

namespace zapper {

namespace {

// A shape: the distance from a pixel centre to its edge, negative inside, in
// pixels, and the box outside which it covers nothing (its soft edge
// included). Painting visits only that box, and calls the distance inline:
// a picture is painted in a few hundred microseconds, not milliseconds.
struct Bounds {
    float x0, y0, x1, y1;
};

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Paints `c` over `t` where the shape covers it, with a one-pixel soft edge.
template <class Shape>
void Paint(Texture& t, Color c, const Shape& shape) {
    const Bounds b = shape.bounds;
    const int xa = std::max(0, int(std::floor(b.x0)) - 1), xb = std::min(t.width, int(b.x1) + 2);
    const int ya = std::max(0, int(std::floor(b.y0)) - 1), yb = std::min(t.height, int(b.y1) + 2);
    for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x) {
            float cover = std::clamp(0.5f - shape(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f);
            if (cover <= 0) continue;
            Color under = t.GetPixel(x, y);
            float a = c.a * cover;
            float outA = a + under.a * (1 - a);
            auto mix = [&](float top, float bottom) {
                return outA > 0 ? (top * a + bottom * under.a * (1 - a)) / outA : 0.0f;
            };
            t.SetPixel(x, y, Color(mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), outA));
        }
}

struct Circle {
    float cx, cy, r;
    Bounds bounds{cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1};
    float operator()(float x, float y) const { return Length(x - cx, y - cy) - r; }
};
struct Ring {
    float cx, cy, r, halfWidth;
    Bounds bounds{cx - r - halfWidth - 1, cy - r - halfWidth - 1, cx + r + halfWidth + 1,
                  cy + r + halfWidth + 1};
    float operator()(float x, float y) const {
        return std::fabs(Length(x - cx, y - cy) - r) - halfWidth;
    }
};
// A box from (x0, y0) to (x1, y1) with corners rounded by `r`.
struct Box {
    float x0, y0, x1, y1, r = 0;
    Bounds bounds{x0 - 1, y0 - 1, x1 + 1, y1 + 1};
    float operator()(float x, float y) const {
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
        float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    }
};
// A segment from a to b, `halfWidth` either side.
struct Segment {
    float ax, ay, bx, by, halfWidth;
    Bounds bounds{std::min(ax, bx) - halfWidth - 1, std::min(ay, by) - halfWidth - 1,
                  std::max(ax, bx) + halfWidth + 1, std::max(ay, by) + halfWidth + 1};
    float operator()(float x, float y) const {
        float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return Length(px - dx * h, py - dy * h) - halfWidth;
    }
};
// A triangle a, b, c (any winding).
struct Triangle {
    float ax, ay, bx, by, cx, cy;
    Bounds bounds{std::min({ax, bx, cx}) - 1, std::min({ay, by, cy}) - 1,
                  std::max({ax, bx, cx}) + 1, std::max({ay, by, cy}) + 1};
    float operator()(float x, float y) const {
        auto edge = [&](float x0, float y0, float x1, float y1) {
            float ex = x1 - x0, ey = y1 - y0, len = Length(ex, ey);
            return ((x - x0) * ey - (y - y0) * ex) / len;
        };
        float e0 = edge(ax, ay, bx, by), e1 = edge(bx, by, cx, cy), e2 = edge(cx, cy, ax, ay);
        float sign = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) < 0 ? 1.0f : -1.0f;
        return std::max({e0 * sign, e1 * sign, e2 * sign});
    }
};
// A ring with the part on one side of a line cut away: `keep` is the
// distance to the kept side (negative inside it).
template <class Keep>
struct CutRing {
    Ring ring;
    Keep keep;
    Bounds bounds = ring.bounds;
    float operator()(float x, float y) const { return std::max(ring(x, y), keep(x, y)); }
};
template <class Keep>
CutRing<Keep> Cut(Ring ring, Keep keep) {
    return {ring, keep};
}

TextureRef Blank(const char* name, int w, int h) {
    return Texture::Create(name, w, h, Color::clear());
}

const Color kInk(0.12f, 0.12f, 0.16f);

TextureRef RoundRect() {
    TextureRef t = Blank(UiPictures::kRoundRect, 64, 64);
    Paint(*t, Color::white(), Box{0, 0, 64, 64, 16});
    return t;
}
TextureRef Panel() {
    TextureRef t = Blank(UiPictures::kPanel, 256, 256);
    Paint(*t, Color::white(), Box{0, 0, 256, 256, 20});
    return t;
}
TextureRef CircleShape() {
    TextureRef t = Blank(UiPictures::kCircle, 64, 64);
    Paint(*t, Color::white(), Circle{32, 32, 31});
    return t;
}
TextureRef Banner(const char* name, Color body, Color edge) {
    TextureRef t = Blank(name, 256, 64);
    // A ribbon with folded tails.
    Paint(*t, edge, Triangle{0, 14, 40, 14, 20, 39});
    Paint(*t, edge, Triangle{0, 60, 40, 60, 20, 35});
    Paint(*t, edge, Box{0, 14, 40, 60});
    Paint(*t, edge, Triangle{256, 14, 216, 14, 236, 39});
    Paint(*t, edge, Triangle{256, 60, 216, 60, 236, 35});
    Paint(*t, edge, Box{216, 14, 256, 60});
    Paint(*t, body, Box{20, 4, 236, 52, 8});
    return t;
}
TextureRef Arrow() {
    TextureRef t = Blank(UiPictures::kArrow, 64, 64);
    const Color yellow(1, 0.85f, 0.15f);
    Paint(*t, kInk, Box{20, 2, 44, 36, 3});
    Paint(*t, kInk, Triangle{4, 30, 60, 30, 32, 62});
    Paint(*t, yellow, Box{24, 5, 40, 36, 2});
    Paint(*t, yellow, Triangle{11, 33, 53, 33, 32, 56});
    return t;
}
TextureRef Lock() {
    TextureRef t = Blank(UiPictures::kLock, 64, 64);
    const Color steel(0.78f, 0.8f, 0.85f), gold(0.95f, 0.75f, 0.2f);
    Paint(*t, steel, Ring{32, 26, 13, 4});
    Paint(*t, gold, Box{12, 28, 52, 60, 6});
    Paint(*t, kInk, Circle{32, 40, 5});
    Paint(*t, kInk, Box{29.5f, 40, 34.5f, 52, 2});
    return t;
}
TextureRef NoInternet() {
    TextureRef t = Blank(UiPictures::kNoInternet, 128, 128);
    const Color white = Color::white(), red(0.9f, 0.2f, 0.2f);
    // Wave arcs are rings cut below their centre line by a box of clear.
    for (float r : {20.0f, 38.0f, 56.0f}) {
        Paint(*t, white, Cut(Ring{64, 100, r, 5}, [](float, float y) { return y - 100; }));
    }
    Paint(*t, white, Circle{64, 104, 8});
    Paint(*t, red, Segment{18, 18, 110, 110, 7});
    return t;
}
TextureRef Speaker(const char* name, bool on) {
    TextureRef t = Blank(name, 64, 64);
    const Color white = Color::white();
    Paint(*t, white, Box{8, 24, 22, 40, 2});
    Paint(*t, white, Triangle{16, 32, 34, 10, 34, 54});
    if (on) {
        for (float r : {12.0f, 22.0f}) {
            Paint(*t, white, Cut(Ring{34, 32, r, 2.5f}, [](float x, float) { return 38 - x; }));
        }
    } else {
        Paint(*t, Color(0.95f, 0.3f, 0.3f), Segment{40, 20, 60, 44, 3});
        Paint(*t, Color(0.95f, 0.3f, 0.3f), Segment{60, 20, 40, 44, 3});
    }
    return t;
}
TextureRef PowerIcon(int id) {
    TextureRef t = Blank(UiPictures::kPowerIcons[size_t(id)], 96, 96);
    Paint(*t, Color(0.16f, 0.18f, 0.26f), Circle{48, 48, 46});
    switch (id) {
        case 0:  // laser: a red beam from a lens
            Paint(*t, Color(1, 0.25f, 0.2f), Segment{20, 76, 78, 18, 7});
            Paint(*t, Color(1, 0.85f, 0.8f), Segment{20, 76, 78, 18, 2.5f});
            Paint(*t, Color(0.8f, 0.8f, 0.85f), Circle{20, 76, 10});
            break;
        case 1:  // wind push: three gusts
            for (int i = 0; i < 3; ++i) {
                float y = 30 + float(i) * 18, x1 = 70 + float(i % 2) * 8;
                Paint(*t, Color(0.6f, 0.85f, 1), Segment{18, y, x1, y, 4});
                Paint(*t, Color(0.6f, 0.85f, 1), Ring{x1, y - 7, 7, 3});
            }
            break;
        case 2:  // black hole: a dark core in a glowing ring
            Paint(*t, Color(0.65f, 0.35f, 0.95f), Ring{48, 48, 26, 6});
            Paint(*t, Color(0.95f, 0.6f, 1), Ring{48, 48, 18, 2});
            Paint(*t, Color(0.02f, 0.02f, 0.04f), Circle{48, 48, 15});
            break;
        default:  // thrown character: a round figure with arms up
            Paint(*t, Color(1, 0.8f, 0.3f), Circle{48, 30, 12});
            Paint(*t, Color(1, 0.55f, 0.2f), Box{36, 44, 60, 74, 8});
            Paint(*t, Color(1, 0.55f, 0.2f), Segment{38, 50, 22, 32, 4});
            Paint(*t, Color(1, 0.55f, 0.2f), Segment{58, 50, 74, 32, 4});
            Paint(*t, kInk, Circle{44, 28, 2});
            Paint(*t, kInk, Circle{52, 28, 2});
            break;
    }
    return t;
}
TextureRef BossIcon(int i) {
    static const Color bodies[] = {Color(0.85f, 0.25f, 0.25f), Color(0.3f, 0.5f, 0.95f),
                                   Color(0.6f, 0.3f, 0.85f), Color(0.2f, 0.7f, 0.4f)};
    TextureRef t = Blank(UiPictures::kBossIcons[size_t(i)], 96, 96);
    const Color body = bodies[i];
    // Antennae, the TV case, its screen and an angry face.
    Paint(*t, kInk, Segment{34, 22, 22, 4, 2.5f});
    Paint(*t, kInk, Segment{62, 22, 74, 4, 2.5f});
    Paint(*t, body, Box{6, 20, 90, 86, 12});
    Paint(*t, Color(0.1f, 0.12f, 0.14f), Box{16, 30, 72, 76, 6});
    Paint(*t, kInk, Circle{81, 40, 4});
    Paint(*t, kInk, Circle{81, 56, 4});
    const Color glow(1, 0.9f, 0.3f);
    Paint(*t, glow, Circle{32, 48, 6});
    Paint(*t, glow, Circle{56, 48, 6});
    Paint(*t, glow, Segment{24, 38, 38, 42, 2});
    Paint(*t, glow, Segment{64, 38, 50, 42, 2});
    Paint(*t, glow, Segment{32, 66, 56, 66, 2.5f});
    // Crown: this robot is a boss.
    Paint(*t, Color(1, 0.8f, 0.15f), Triangle{30, 22, 66, 22, 48, 8});
    return t;
}
TextureRef LevelMarker(int lit) {
    // Eight cells in a row; the last one is the boss level's and is drawn
    // larger. Cells up to `lit` are on, `lit` itself outlined as "you are here".
    TextureRef t = Blank(UiPictures::kLevelMarkers[size_t(lit)], 512, 64);
    const Color off(0.3f, 0.32f, 0.4f, 0.9f), on(0.3f, 0.85f, 0.45f), here(1, 0.85f, 0.2f);
    Paint(*t, Color(0.3f, 0.32f, 0.4f, 0.9f), Box{24, 28, 488, 36});
    for (int i = 0; i < 8; ++i) {
        float cx = 32 + float(i) * 64;
        float r = i == 7 ? 26.0f : 18.0f;
        Paint(*t, i < lit ? on : (i == lit ? here : off), Circle{cx, 32, r});
        if (i == lit) Paint(*t, Color::white(), Ring{cx, 32, r, 2.5f});
    }
    return t;
}

// Painting is most of a short headless run's time, so each picture is painted
// once per process into a prototype nobody writes to, and every world gets a
// copy of it: a world's store is its own, and a change to one world's texture
// must not show in the next.
struct Prototype {
    std::once_flag painted;
    std::shared_ptr<const Texture> texture;
};

template <class Make>
void Register(const char* name, Make make) {
    auto prototype = std::make_shared<Prototype>();
    Assets::RegisterMaker<Texture>(name, std::function<TextureRef()>([prototype, make, name] {
                                       if (!PixelsWanted()) return Texture::Create(name, 0, 0);
                                       std::call_once(prototype->painted,
                                                      [&] { prototype->texture = make(); });
                                       const Texture& painted = *prototype->texture;
                                       auto copy = std::make_shared<Texture>();
                                       copy->name = painted.name;
                                       copy->width = painted.width;
                                       copy->height = painted.height;
                                       copy->pixels = painted.pixels;
                                       return copy;
                                   }));
}

[[maybe_unused]] const bool registered = [] {
    using namespace UiPictures;
    Register(kRoundRect, RoundRect);
    Register(kPanel, Panel);
    Register(kCircle, CircleShape);
    Register(kSquare, [] { return Texture::Create(kSquare, 4, 4, Color::white()); });
    Register(kWinBanner,
             [] { return Banner(kWinBanner, Color(0.2f, 0.75f, 0.35f), Color(0.1f, 0.5f, 0.2f)); });
    Register(kLoseBanner, [] {
        return Banner(kLoseBanner, Color(0.85f, 0.22f, 0.2f), Color(0.55f, 0.1f, 0.1f));
    });
    Register(kArrow, Arrow);
    Register(kLock, Lock);
    Register(kNoInternet, NoInternet);
    Register(kSoundOn, [] { return Speaker(kSoundOn, true); });
    Register(kSoundOff, [] { return Speaker(kSoundOff, false); });
    for (int i = 0; i < 4; ++i) Register(kPowerIcons[size_t(i)], [i] { return PowerIcon(i); });
    for (int i = 0; i < 4; ++i) Register(kBossIcons[size_t(i)], [i] { return BossIcon(i); });
    for (int i = 0; i < 8; ++i) Register(kLevelMarkers[size_t(i)], [i] { return LevelMarker(i); });
    return true;
}();

}  // namespace

}  // namespace zapper
