#include "platform/text/Font.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/core/Log.h"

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
    auto byte = [&](size_t k) { return uint32_t(uint8_t(s[k])); };
    uint32_t c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) {
        ++i;
        return kReplacement;
    }
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (i + size_t(k) >= s.size() || (byte(i + size_t(k)) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(i + size_t(k)) & 0x3F);
    }
    static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += size_t(extra) + 1;
    return cp;
}

}  // namespace

struct Font::Impl {
    std::string path;
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float emScale = 0;  // font units -> pixels at kBakeEm
    float unitsPerEm = 0;
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    std::vector<stbtt_packedchar> packed;      // by kRanges order
    std::vector<bool> present;                 // the font has the glyph
    int atlasWidth = 0, atlasHeight = 0;
    TextureRef atlas;

    // Index into `packed`, or -1 when the code point is not in the atlas.
    int Slot(uint32_t cp) const {
        int base = 0;
        for (const Range& r : kRanges) {
            if (cp >= r.first && cp < r.first + r.count) return base + int(cp - r.first);
            base += int(r.count);
        }
        return -1;
    }
    // Advance of a code point, in font units, and whether it draws.
    float Advance(uint32_t cp) const {
        int advance = 0, bearing = 0;
        if (stbtt_FindGlyphIndex(&info, int(cp)) == 0) return 0;
        stbtt_GetCodepointHMetrics(&info, int(cp), &advance, &bearing);
        return float(advance);
    }
    float Kern(uint32_t a, uint32_t b) const {
        return float(stbtt_GetCodepointKernAdvance(&info, int(a), int(b)));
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
    impl->path = path;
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
    impl->packed.assign(size_t(total), stbtt_packedchar{});
    impl->present.assign(size_t(total), false);
    std::vector<stbtt_pack_range> ranges;
    int base = 0;
    for (const Range& r : kRanges) {
        stbtt_pack_range pr{};
        pr.font_size = STBTT_POINT_SIZE(kBakeEm);
        pr.first_unicode_codepoint_in_range = int(r.first);
        pr.num_chars = int(r.count);
        pr.chardata_for_range = impl->packed.data() + base;
        ranges.push_back(pr);
        for (uint32_t k = 0; k < r.count; ++k)
            impl->present[size_t(base) + k] =
                stbtt_FindGlyphIndex(&impl->info, int(r.first + k)) != 0;
        base += int(r.count);
    }

    // The smallest square atlas the glyphs fit in.
    std::vector<unsigned char> coverage;
    bool packedAll = false;
    for (int side = 512; side <= 4096 && !packedAll; side *= 2) {
        coverage.assign(size_t(side) * size_t(side), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, coverage.data(), side, side, 0, 1, nullptr)) break;
        packedAll = stbtt_PackFontRanges(&pc, data, 0, ranges.data(), int(ranges.size())) != 0;
        stbtt_PackEnd(&pc);
        impl->atlasWidth = impl->atlasHeight = side;
    }
    if (!packedAll) {
        Log::Error("Font: the glyphs of '" + path + "' do not fit an atlas");
        return nullptr;
    }
    impl->atlas =
        Texture::Create("font:" + path, impl->atlasWidth, impl->atlasHeight, Color(1, 1, 1, 0));
    for (size_t i = 0; i < coverage.size(); ++i) impl->atlas->pixels[i * 4 + 3] = coverage[i];
    return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::shared_ptr<Font> Font::Default() {
    static std::once_flag once;
    static std::shared_ptr<Font> font;
    std::call_once(once, [] {
        std::vector<std::string> places;
        if (const char* env = std::getenv("ZAPPER_FONT"); env && *env) places.push_back(env);
        places.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");  // Debian, Ubuntu
        places.push_back("/usr/share/fonts/TTF/DejaVuSans.ttf");              // Arch
        places.push_back("/usr/share/fonts/dejavu/DejaVuSans.ttf");           // Fedora
        places.push_back("/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf");
        places.push_back("/usr/local/share/fonts/DejaVuSans.ttf");
        for (const std::string& p : places) {
            if (!std::ifstream(p, std::ios::binary)) continue;
            if ((font = Load(p))) return;
        }
        std::string list;
        for (const std::string& p : places) list += (list.empty() ? "" : ", ") + p;
        Log::Error("Font: DejaVu Sans not found (looked in " + list +
                   "); install fonts-dejavu-core or set ZAPPER_FONT to a .ttf file. Texts draw "
                   "nothing.");
    });
    return font;
}

const TextureRef& Font::atlas() const {
    return impl_->atlas;
}

float Font::LineHeight(float fontSize) const {
    const Impl& f = *impl_;
    return float(f.ascent - f.descent + f.lineGap) * fontSize / f.unitsPerEm;
}

float Font::LineWidth(std::string_view utf8, float fontSize) const {
    const Impl& f = *impl_;
    float units = 0;
    uint32_t previous = 0;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = NextCodePoint(utf8, i);
        if (cp == '\n') break;
        if (previous) units += f.Kern(previous, cp);
        units += f.Advance(cp);
        previous = cp;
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
    uint32_t previous = 0;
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
        float step = (previous ? f.Kern(previous, cp) : 0) + f.Advance(cp);
        if (cp == ' ') {
            if (lastEnd > start || at > start) {
                haveBreak = true;
                atSpace.end = lastEnd;
                atSpace.width = lastWidth;
                atSpace.next = i;
            }
            pen += step;
            previous = cp;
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
        previous = cp;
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
    float invW = 1.0f / float(f.atlasWidth), invH = 1.0f / float(f.atlasHeight);

    for (size_t start = 0;;) {
        LineBreak line = NextLine(f, utf8, start, maxWidth);
        float width = line.width * toBox;
        float pen = column == 0 ? -halfW : column == 1 ? -width * 0.5f : halfW - width;
        uint32_t previous = 0;
        for (size_t i = start; i < line.end;) {
            uint32_t cp = NextCodePoint(utf8, i);
            if (previous) pen += f.Kern(previous, cp) * toBox;
            previous = cp;
            int slot = f.Slot(cp);
            if (slot >= 0 && f.present[size_t(slot)]) {
                const stbtt_packedchar& pc = f.packed[size_t(slot)];
                if (pc.x1 > pc.x0 && pc.y1 > pc.y0) {
                    GlyphQuad q;
                    q.min = {pen + pc.xoff * bakeToBox, baseline - pc.yoff2 * bakeToBox};
                    q.max = {pen + pc.xoff2 * bakeToBox, baseline - pc.yoff * bakeToBox};
                    q.uvMin = {float(pc.x0) * invW, float(pc.y0) * invH};
                    q.uvMax = {float(pc.x1) * invW, float(pc.y1) * invH};
                    out.push_back(q);
                }
            }
            pen += f.Advance(cp) * toBox;
        }
        baseline -= lineStep;
        if (line.next >= utf8.size()) break;
        start = line.next;
    }
}

}  // namespace zapper
