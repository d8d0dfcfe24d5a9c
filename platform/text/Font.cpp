#include "platform/text/Font.h"
#include "platform/text/FontSearch.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/save/Utf8.h"

#include <stb_truetype.h>

namespace zapper {

namespace {

// The atlas holds these code point ranges, baked once at kBakeEm pixels per
// em; anything else the font has is spaced but not drawn.
struct Range {
    uint32_t first, count;
};
constexpr Range kRanges[] = {
    {0x20, 0x5F},    // ASCII
    {0xA0, 0x60},    // Latin-1
    {0x2010, 0x18},  // dashes, quotes, bullet, ellipsis
    {0x20AC, 1},     // euro sign
    {0xFFFD, 1},     // replacement character
};
constexpr float kBakeEm = 64;
constexpr uint32_t kReplacement = 0xFFFD;

// Decodes one code point at `i` and moves past it; invalid sequences give
// U+FFFD and consume one byte.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    uint32_t cp = 0;
    if (DecodeUtf8(s, i, cp)) return cp;
    ++i;
    return kReplacement;
}

}  // namespace

struct Font::Impl {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float emScale = 0;  // font units -> pixels at kBakeEm
    float unitsPerEm = 0;
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    std::vector<stbtt_packedchar> packed;      // by kRanges order
    GlyphAtlas atlas;

    // Index into `packed`, or -1 when the code point is not in the atlas.
    int Slot(uint32_t cp) const {
        int base = 0;
        for (const Range& r : kRanges) {
            if (cp >= r.first && cp < r.first + r.count) return base + int(cp - r.first);
            base += int(r.count);
        }
        return -1;
    }
    struct Glyph {
        int index = 0;      // 0: the font lacks it
        float advance = 0;  // font units
        int slot = -1;      // in the atlas, or -1
    };
    // Glyph indices and advances of the atlas's code points, looked up once.
    std::vector<int> slotGlyph;
    std::vector<float> slotAdvance;
    bool hasKerning = false;

    Glyph GlyphOf(uint32_t cp) const {
        Glyph g;
        g.slot = Slot(cp);
        if (g.slot >= 0) {
            g.index = slotGlyph[size_t(g.slot)];
            g.advance = slotAdvance[size_t(g.slot)];
            return g;
        }
        g.index = stbtt_FindGlyphIndex(&info, int(cp));
        if (g.index != 0) {
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info, g.index, &advance, &bearing);
            g.advance = float(advance);
        }
        return g;
    }
    // Kerning of ASCII pairs, looked up once: the font's kerning tables are
    // slow to search, and nearly every text is ASCII.
    static constexpr int kAscii = 0x5F;  // the first range's slots
    std::vector<float> asciiKern;        // [first slot × kAscii + second slot]

    // Kerning between two glyphs (0 when either is missing), font units.
    float Kern(const Glyph& a, const Glyph& b) const {
        if (!hasKerning || a.index == 0 || b.index == 0) return 0;
        if (a.slot >= 0 && a.slot < kAscii && b.slot >= 0 && b.slot < kAscii)
            return asciiKern[size_t(a.slot * kAscii + b.slot)];
        return float(stbtt_GetGlyphKernAdvance(&info, a.index, b.index));
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Font: cannot read '" + path + "'");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const unsigned char* data = impl->bytes.data();
    int offset = impl->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, data, offset)) {
        Log::Error("Font: '" + path + "' is not a TrueType font");
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    impl->emScale = stbtt_ScaleForMappingEmToPixels(&impl->info, kBakeEm);
    impl->unitsPerEm = kBakeEm / impl->emScale;

    int total = 0;
    for (const Range& r : kRanges) total += int(r.count);
    impl->hasKerning = impl->info.kern != 0 || impl->info.gpos != 0;
    impl->packed.assign(size_t(total), stbtt_packedchar{});
    std::vector<stbtt_pack_range> ranges;
    int base = 0;
    for (const Range& r : kRanges) {
        stbtt_pack_range pr{};
        pr.font_size = STBTT_POINT_SIZE(kBakeEm);
        pr.first_unicode_codepoint_in_range = int(r.first);
        pr.num_chars = int(r.count);
        pr.chardata_for_range = impl->packed.data() + base;
        ranges.push_back(pr);
        for (uint32_t k = 0; k < r.count; ++k) {
            int glyph = stbtt_FindGlyphIndex(&impl->info, int(r.first + k));
            int advance = 0, bearing = 0;
            if (glyph != 0) stbtt_GetGlyphHMetrics(&impl->info, glyph, &advance, &bearing);
            impl->slotGlyph.push_back(glyph);
            impl->slotAdvance.push_back(float(advance));
        }
        base += int(r.count);
    }

    impl->asciiKern.assign(size_t(Impl::kAscii * Impl::kAscii), 0);
    if (impl->hasKerning)
        for (int a = 0; a < Impl::kAscii; ++a)
            for (int b = 0; b < Impl::kAscii; ++b)
                if (impl->slotGlyph[size_t(a)] && impl->slotGlyph[size_t(b)])
                    impl->asciiKern[size_t(a * Impl::kAscii + b)] = float(stbtt_GetGlyphKernAdvance(
                        &impl->info, impl->slotGlyph[size_t(a)], impl->slotGlyph[size_t(b)]));

    // The smallest square atlas the glyphs fit in.
    std::vector<unsigned char> coverage;
    bool packedAll = false;
    for (int side = 512; side <= 4096 && !packedAll; side *= 2) {
        coverage.assign(size_t(side) * size_t(side), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, coverage.data(), side, side, 0, 1, nullptr)) break;
        packedAll = stbtt_PackFontRanges(&pc, data, 0, ranges.data(), int(ranges.size())) != 0;
        stbtt_PackEnd(&pc);
        impl->atlas.width = impl->atlas.height = side;
    }
    if (!packedAll) {
        Log::Error("Font: the glyphs of '" + path + "' do not fit an atlas");
        return nullptr;
    }
    static std::atomic<uint64_t> nextAtlasId{1};
    impl->atlas.id = nextAtlasId++;
    impl->atlas.name = "font:" + path;
    impl->atlas.coverage = std::move(coverage);
    return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::vector<std::string> DefaultFontPlaces() {
    std::vector<std::string> places;
    if (const char* env = std::getenv("ZAPPER_FONT"); env && *env) places.push_back(env);
    places.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");  // Debian, Ubuntu
    places.push_back("/usr/share/fonts/TTF/DejaVuSans.ttf");              // Arch
    places.push_back("/usr/share/fonts/dejavu/DejaVuSans.ttf");           // Fedora
    places.push_back("/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf");
    places.push_back("/usr/local/share/fonts/DejaVuSans.ttf");
    return places;
}

FontRef LoadFirstFont(const std::vector<std::string>& places, const std::string& what) {
    for (const std::string& p : places) {
        if (!std::ifstream(p, std::ios::binary)) continue;
        if (FontRef font = Font::Load(p)) return font;
    }
    std::string list;
    for (const std::string& p : places) list += (list.empty() ? "" : ", ") + p;
    Log::Error("Font: " + what + " not found (looked in " + list +
               "); install fonts-dejavu-core or set ZAPPER_FONT to a .ttf file. Texts draw "
               "nothing.");
    return nullptr;
}

std::shared_ptr<Font> Font::Default() {
    // Looked for once: a missing font is one error, not one a frame.
    static std::once_flag once;
    static std::shared_ptr<Font> font;
    std::call_once(once, [] { font = LoadFirstFont(DefaultFontPlaces(), "DejaVu Sans"); });
    return font;
}

const GlyphAtlas& Font::atlas() const {
    return impl_->atlas;
}

float Font::LineHeight(float fontSize) const {
    const Impl& f = *impl_;
    return float(f.ascent - f.descent + f.lineGap) * fontSize / f.unitsPerEm;
}

float Font::LineWidth(std::string_view utf8, float fontSize) const {
    const Impl& f = *impl_;
    float units = 0;
    Font::Impl::Glyph previous;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = NextCodePoint(utf8, i);
        if (cp == '\n') break;
        Font::Impl::Glyph g = f.GlyphOf(cp);
        units += f.Kern(previous, g) + g.advance;
        previous = g;
    }
    return units * fontSize / f.unitsPerEm;
}

namespace {

struct LineBreak {
    size_t end = 0;        // the line's last byte + 1 (trailing spaces excluded)
    size_t next = 0;       // where the next line starts
    float width = 0;       // font units
    bool newline = false;  // ended at a "\n"
};

// The line that starts at `start`: up to "\n", or with wrapping up to the
// last space that keeps it within `maxWidth` font units (a word longer than
// a line breaks before the character that does not fit).
LineBreak NextLine(const Font::Impl& f, std::string_view s, size_t start, float maxWidth) {
    LineBreak line;
    float pen = 0;
    Font::Impl::Glyph previous;
    bool haveBreak = false;
    LineBreak atSpace;
    size_t lastEnd = start;  // end of the last non-space character
    float lastWidth = 0;
    size_t i = start;
    while (i < s.size()) {
        size_t at = i;
        uint32_t cp = NextCodePoint(s, i);
        if (cp == '\n') {
            line.end = lastEnd;
            line.width = lastWidth;
            line.next = i;
            line.newline = true;
            return line;
        }
        Font::Impl::Glyph g = f.GlyphOf(cp);
        float step = f.Kern(previous, g) + g.advance;
        if (cp == ' ') {
            if (lastEnd > start || at > start) {
                haveBreak = true;
                atSpace.end = lastEnd;
                atSpace.width = lastWidth;
                atSpace.next = i;
            }
            pen += step;
            previous = g;
            continue;
        }
        if (maxWidth > 0 && pen + step > maxWidth && lastEnd > start) {
            if (haveBreak) {
                // Skip the run of spaces after the break.
                size_t next = atSpace.next;
                while (next < s.size() && s[next] == ' ') ++next;
                atSpace.next = next;
                return atSpace;
            }
            line.end = lastEnd;
            line.width = lastWidth;
            line.next = at;
            return line;
        }
        pen += step;
        previous = g;
        lastEnd = i;
        lastWidth = pen;
    }
    line.end = lastEnd;
    line.width = lastWidth;
    line.next = s.size();
    return line;
}

}  // namespace

void Font::Layout(std::string_view utf8, const TextLayoutParams& params,
                  std::vector<GlyphQuad>& out) const {
    const Impl& f = *impl_;
    if (utf8.empty() || !(params.fontSize > 0)) return;
    float toBox = params.fontSize / f.unitsPerEm;  // font units -> box units
    float bakeToBox = params.fontSize / kBakeEm;   // atlas pixels -> box units
    float maxWidth = params.wrap && params.boxSize.x > 0 ? params.boxSize.x / toBox : 0;

    int lines = 0;
    for (size_t start = 0;;) {
        LineBreak line = NextLine(f, utf8, start, maxWidth);
        ++lines;
        if (line.next >= utf8.size()) {
            if (line.newline) ++lines;  // a text ending in "\n" has an empty last line
            break;
        }
        start = line.next;
    }

    float lineStep = LineHeight(params.fontSize) * params.lineSpacing;
    float ascent = float(f.ascent) * toBox;
    float blockHeight = float(lines - 1) * lineStep + float(f.ascent - f.descent) * toBox;
    int column = int(params.alignment) % 3;  // left, centre, right
    int row = int(params.alignment) / 3;     // upper, middle, lower
    float halfW = params.boxSize.x * 0.5f, halfH = params.boxSize.y * 0.5f;
    float top = row == 0 ? halfH : row == 1 ? blockHeight * 0.5f : -halfH + blockHeight;
    float baseline = top - ascent;
    float invW = 1.0f / float(f.atlas.width), invH = 1.0f / float(f.atlas.height);

    for (size_t start = 0;;) {
        LineBreak line = NextLine(f, utf8, start, maxWidth);
        float width = line.width * toBox;
        float pen = column == 0 ? -halfW : column == 1 ? -width * 0.5f : halfW - width;
        Font::Impl::Glyph previous;
        for (size_t i = start; i < line.end;) {
            uint32_t cp = NextCodePoint(utf8, i);
            Impl::Glyph g = f.GlyphOf(cp);
            pen += f.Kern(previous, g) * toBox;
            previous = g;
            if (g.slot >= 0 && g.index != 0) {
                const stbtt_packedchar& pc = f.packed[size_t(g.slot)];
                if (pc.x1 > pc.x0 && pc.y1 > pc.y0) {
                    GlyphQuad q;
                    q.min = {pen + pc.xoff * bakeToBox, baseline - pc.yoff2 * bakeToBox};
                    q.max = {pen + pc.xoff2 * bakeToBox, baseline - pc.yoff * bakeToBox};
                    q.uvMin = {float(pc.x0) * invW, float(pc.y0) * invH};
                    q.uvMax = {float(pc.x1) * invW, float(pc.y1) * invH};
                    out.push_back(q);
                }
            }
            pen += g.advance * toBox;
        }
        baseline -= lineStep;
        if (line.next >= utf8.size()) break;
        start = line.next;
    }
}

}  // namespace zapper
