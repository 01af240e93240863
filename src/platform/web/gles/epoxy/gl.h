// The browser build's GL header: WebGL 2 is OpenGL ES 3.0, whose functions emscripten links
// directly, so the renderer includes emscripten's GLES 3 header where the desktop uses a loader.
#pragma once

#include <GLES3/gl3.h>
