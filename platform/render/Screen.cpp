#include "platform/render/Screen.h"

#include <algorithm>

namespace zapper::Screen {

namespace {
int g_width = kDefaultWidth;
int g_height = kDefaultHeight;
}  // namespace

int width() {
    return g_width;
}
int height() {
    return g_height;
}

void SetResolution(int w, int h) {
    g_width = std::max(w, 1);
    g_height = std::max(h, 1);
}

}  // namespace zapper::Screen
