/*
 * Draws small robot faces pixel by pixel. At static initialisation one maker per face name is
 * registered with the assets; Face builds that maker from a name, two colours and a drawing
 * function, and the texture itself is made only when the maker is called. The drawings count rows
 * downward on a 16 by 16 grid.
 */
#include "enemies/RobotFaces.h"

#include <functional>
#include <memory>

#include "platform/render/Texture.h"

namespace zapper {

namespace {

constexpr int kSize = 16;  // pixels a side

// A face: a screen of one colour with two eyes and a mouth drawn by `draw`.
std::function<TextureRef()> Face(const char* name, Color screen, Color ink,
                                 const std::function<void(Texture&, Color)>& draw) {
    // Captures by copy, since the maker is called after Face has returned and its arguments are
    // gone.
    return [=] {
        // When no pixels are wanted, a 0 by 0 texture still carries the name.
        if (!PixelsWanted()) return Texture::Create(name, 0, 0);
        TextureRef t = Texture::Create(name, kSize, kSize, screen);
        draw(*t, ink);
        return t;
    };
}

// Has no bounds check of its own: x0 + w and y0 + h should not exceed kSize.
void Block(Texture& t, int x0, int y0, int w, int h, Color c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) t.SetPixel(x, y, c);
}

void Eyes(Texture& t, Color c) {
    Block(t, 3, 4, 3, 3, c);
    Block(t, 10, 4, 3, 3, c);
}

// The corners sit one row above the mouth; Frown puts them one row below.
void Smile(Texture& t, Color c) {
    Eyes(t, c);
    Block(t, 4, 12, 8, 1, c);
    Block(t, 3, 11, 1, 1, c);
    Block(t, 12, 11, 1, 1, c);
}

void Frown(Texture& t, Color c) {
    Block(t, 3, 3, 3, 1, c);  // brows slanting in
    Block(t, 10, 3, 3, 1, c);
    Eyes(t, c);
    Block(t, 4, 11, 8, 1, c);
    Block(t, 3, 12, 1, 1, c);
    Block(t, 12, 12, 1, 1, c);
}

void Flat(Texture& t, Color c) {
    Eyes(t, c);
    Block(t, 4, 12, 8, 1, c);
}

void Spiral(Texture& t, Color c) {
    Block(t, 2, 3, 5, 5, c);
    Block(t, 9, 3, 5, 5, c);
    Block(t, 4, 11, 8, 2, c);
}

void Crosses(Texture& t, Color c) {
    // Each eye is a 4 by 4 X: for the left one, i = 1 sets columns 4 and 5 of row 5.
    for (int i = 0; i < 4; ++i) {
        t.SetPixel(3 + i, 4 + i, c);
        t.SetPixel(6 - i, 4 + i, c);
        t.SetPixel(9 + i, 4 + i, c);
        t.SetPixel(12 - i, 4 + i, c);
    }
    Block(t, 4, 12, 8, 1, c);
}

void Stripes(Texture& t, Color c) {
    for (int y = 0; y < kSize; y += 3) Block(t, 0, y, kSize, 1, c);
}

// The variable exists for its initialiser, which does the registering.
[[maybe_unused]] const bool registered = [] {
    const Color black = Color::black();
    Assets::RegisterMaker<Texture>(RobotFaces::kAlly,
                                   Face(RobotFaces::kAlly, Color(0.2f, 0.8f, 0.3f), black, Smile));
    Assets::RegisterMaker<Texture>(
        RobotFaces::kCrazy, Face(RobotFaces::kCrazy, Color(0.9f, 0.3f, 0.9f), black, Spiral));
    Assets::RegisterMaker<Texture>(RobotFaces::kEnemy,
                                   Face(RobotFaces::kEnemy, Color(0.9f, 0.2f, 0.2f), black, Frown));
    Assets::RegisterMaker<Texture>(
        RobotFaces::kNeutral, Face(RobotFaces::kNeutral, Color(0.9f, 0.9f, 0.9f), black, Flat));
    Assets::RegisterMaker<Texture>(
        RobotFaces::kStun, Face(RobotFaces::kStun, Color(0.95f, 0.85f, 0.2f), black, Crosses));
    // The ink is grey here, because black would not show on the black screen.
    Assets::RegisterMaker<Texture>(
        RobotFaces::kDead, Face(RobotFaces::kDead, black, Color(0.3f, 0.3f, 0.3f), Crosses));
    Assets::RegisterMaker<Texture>(
        RobotFaces::kTransision,
        Face(RobotFaces::kTransision, Color(0.5f, 0.5f, 0.55f), Color::white(), Stripes));
    return true;
}();

}  // namespace

}  // namespace zapper
