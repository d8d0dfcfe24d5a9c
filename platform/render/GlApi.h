#pragma once
// The OpenGL functions the renderer calls: libepoxy's loader on the desktop
// (OpenGL 3.3 core), the OpenGL ES 3.0 headers in the browser (WebGL2). The
// renderer keeps to what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
