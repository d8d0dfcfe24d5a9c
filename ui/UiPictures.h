#pragma once
// The interface's pictures, drawn in code and registered as textures of
// every world under these names, so the canvas template names them and no
// picture file ships with the game. Plain shapes are white, to be tinted by
// the image that shows them; pictures with their own colours are drawn so.
#include <array>

namespace zapper::UiPictures {

// White shapes, tinted by their image's colour.
inline constexpr const char* kRoundRect = "Ui_RoundRect";  // buttons
inline constexpr const char* kPanel = "Ui_Panel";          // large boxes: smaller corners
inline constexpr const char* kCircle = "Ui_Circle";
inline constexpr const char* kSquare = "Ui_Square";  // backdrops, fills
// Coloured pictures.
inline constexpr const char* kWinBanner = "Ui_WinBanner";
inline constexpr const char* kLoseBanner = "Ui_LoseBanner";
inline constexpr const char* kArrow = "Ui_Arrow";  // points down
inline constexpr const char* kLock = "Ui_Lock";
inline constexpr const char* kNoInternet = "Ui_NoInternet";
inline constexpr const char* kSoundOn = "Ui_SoundOn";
inline constexpr const char* kSoundOff = "Ui_SoundOff";
// By power id: laser, wind push, black hole, thrown character.
inline constexpr std::array<const char*, 4> kPowerIcons = {"Ui_Power_00", "Ui_Power_01",
                                                           "Ui_Power_02", "Ui_Power_03"};
// The bosses of the four groups of levels, as TV heads of four colours.
inline constexpr std::array<const char*, 4> kBossIcons = {"Ui_Boss_00", "Ui_Boss_01", "Ui_Boss_02",
                                                          "Ui_Boss_03"};
// The level's place in its group of eight: picture i has cells 0..i lit.
inline constexpr std::array<const char*, 8> kLevelMarkers = {
    "Ui_Level_0", "Ui_Level_1", "Ui_Level_2", "Ui_Level_3",
    "Ui_Level_4", "Ui_Level_5", "Ui_Level_6", "Ui_Level_7"};

// Paints every picture's prototype now, for a thread of its own at start-up
// while the window opens; a world that asks for a picture later copies it,
// or waits for the painting under way. Safe from any thread.
void PaintAll();

}  // namespace zapper::UiPictures
