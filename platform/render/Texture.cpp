/*
 * Makes textures from a fill colour or from PPM files and gives access to their pixels by
 * coordinate. A file goes from AssetKind<Texture>::Load(), which reads it whole, to ParsePpm(),
 * which walks it with a PpmReader and fills an opaque RGBA picture. A missing file gives null,
 * while a broken one throws a ContentError, so the two cases stay apart for the caller.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/core/World.h"
#include "platform/render/DrawList2D.h"

namespace zapper {

namespace {
// The clamp keeps the conversion in a byte's range: 1 gives 255.5, cut to 255, and 0.5 gives 128.
uint8_t ToByte(float v) {
    // Rounds half up, as lround does for these non-negative values, without its call.
    return uint8_t(Mathf::Clamp01(v) * 255.0f + 0.5f);
}

// Reads the PPM header's whitespace-separated numbers, skipping comments.
class PpmReader {
  public:
    // Both strings are kept by reference, so they must outlive the reader.
    PpmReader(const std::string& bytes, const std::string& path) : b_(bytes), path_(path) {}

    // Leaves at_ on the byte right after the last digit, which is what DataStart() counts from.
    int Number() {
        SkipSpace();
        // The cast matters: isdigit and isspace are undefined for negative char values other than
        // EOF.
        if (at_ >= b_.size() || !std::isdigit(static_cast<unsigned char>(b_[at_])))
            Fail("expected a number in the header");
        long v = 0;
        while (at_ < b_.size() && std::isdigit(static_cast<unsigned char>(b_[at_]))) {
            // The limit is checked after each digit, so v stays below about ten million however
            // long the run of digits is, and cannot overflow.
            v = v * 10 + (b_[at_++] - '0');
            if (v > 1 << 20) Fail("header number too large");
        }
        return int(v);
    }
    // Binary data start after exactly one whitespace byte.
    size_t DataStart() {
        if (at_ >= b_.size()) Fail("no pixel data");
        return at_ + 1;
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw ContentError(path_ + ": broken PPM picture: " + what);
    }

  private:
    void SkipSpace() {
        while (at_ < b_.size()) {
            char c = b_[at_];
            // Stops on the newline, not past it; the next turn of the loop takes it as whitespace.
            if (c == '#') {
                while (at_ < b_.size() && b_[at_] != '\n') ++at_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++at_;
            } else {
                break;
            }
        }
    }
    const std::string& b_;
    const std::string& path_;
    size_t at_ = 2;  // past the magic
};
}  // namespace

bool PixelsWanted() {
    // Looked up, never added: a maker may run while the frame walks the
    // world's modules.
    const World* world = World::CurrentOrNull();
    const DrawList2D* list = world ? world->GetModule<DrawList2D>() : nullptr;
    // Without a world or a draw list the answer is true, so painting is skipped only when a list
    // says it is not wanted.
    return !list || list->wanted;
}

std::shared_ptr<Texture> Texture::Create(std::string name, int width, int height, Color fill) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    // A negative size becomes 0, which gives a texture without pixels.
    t->width = std::max(width, 0);
    t->height = std::max(height, 0);
    // One colour converted once: atlases and faces are made at start-up,
    // where a call per pixel showed.
    const uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    t->pixels.resize(size_t(t->width) * size_t(t->height) * 4);
    for (size_t i = 0; i < t->pixels.size(); i += 4)
        for (size_t c = 0; c < 4; ++c) t->pixels[i + c] = rgba[c];
    return t;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    // Four bytes a pixel, row by row: in a picture 4 wide, pixel (1, 2) starts at byte (2 × 4 + 1)
    // × 4 = 36.
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++version;
}

TextureRef ParsePpm(const std::string& bytes, const std::string& path) {
    // Made before the magic is checked so that Fail() can name the path; nothing is read through
    // it until the two magic bytes are known to be there.
    PpmReader r(bytes, path);
    if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '3' && bytes[1] != '6'))
        r.Fail("expected the P3 or P6 magic");
    bool binary = bytes[1] == '6';
    // Each call moves the reader on, so these stay separate statements in the header's order; as
    // arguments of one call their order would not be fixed.
    int width = r.Number();
    int height = r.Number();
    int maxValue = r.Number();
    // Checked before the texture is made, so a header can ask for at most 4096 × 4096 × 4 bytes,
    // 64 MiB.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) r.Fail("bad size");
    if (maxValue != 255) r.Fail("only 8-bit pictures (maximum value 255) are supported");
    // Filled with opaque white; the loops below write only red, green and blue, so alpha stays
    // 255.
    auto t = Texture::Create("", width, height);
    size_t count = size_t(width) * size_t(height);
    if (binary) {
        size_t start = r.DataStart();
        // A 2 × 2 picture needs 12 bytes from start on; bytes beyond that are ignored. The min
        // keeps the unsigned subtraction from wrapping.
        if (bytes.size() - std::min(start, bytes.size()) < count * 3)
            r.Fail("pixel data cut short");
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c)
                t->pixels[i * 4 + size_t(c)] = uint8_t(bytes[start + i * 3 + size_t(c)]);
    } else {
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c) {
                // Text pixels go through the header's reader, so comments may stand between them
                // and a missing value fails there. It never returns a negative number, hence only
                // the upper check.
                int v = r.Number();
                if (v > 255) r.Fail("channel value above 255");
                t->pixels[i * 4 + size_t(c)] = uint8_t(v);
            }
    }
    return t;
}

TextureRef AssetKind<Texture>::Load(Assets& assets, const std::string& name) {
    // Checked before the name becomes part of a path.
    if (!Assets::SafeName(name)) return nullptr;
    std::string path = assets.contentRoot() + "/textures/" + name + ".ppm";
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream bytes;
    bytes << in.rdbuf();
    return ParsePpm(bytes.str(), path);
}

std::string AssetKind<Texture>::Places(const Assets& assets, const std::string& name) {
    return "no maker in code and no file " + assets.contentRoot() + "/textures/" + name + ".ppm";
}

}  // namespace zapper
