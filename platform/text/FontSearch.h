#pragma once
// Finding a font file among the places it may be installed.
#include <string>
#include <vector>

#include "platform/text/Font.h"

namespace zapper {

// The places the game's font is looked for, in order: $ZAPPER_FONT when set,
// then where Debian (fonts-dejavu-core) and other systems install DejaVu Sans.
std::vector<std::string> DefaultFontPlaces();

// Loads the first of `places` that exists and is a font; null, with one error
// naming `what` and every place looked in, when none is.
FontRef LoadFirstFont(const std::vector<std::string>& places, const std::string& what);

}  // namespace zapper
