// The game's shaders and the small helpers that compile them. Sources are GLSL ES 3.00; on a
// desktop context the version line becomes "#version 330 core", so one source serves both.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace mw {

// Attribute locations shared by every program: the vertex's, then the instance's.
namespace attrib {
inline constexpr GLuint kPosition = 0;
inline constexpr GLuint kNormal = 1;
inline constexpr GLuint kUv = 2;
inline constexpr GLuint kSlot = 3;
inline constexpr GLuint kModel = 4;  // four columns: 4..7
inline constexpr GLuint kColor0 = 8;
inline constexpr GLuint kColor1 = 9;
inline constexpr GLuint kColor2 = 10;
inline constexpr GLuint kParams = 11;
inline constexpr GLuint kExtra = 12;
inline constexpr GLuint kUvRect = 13;
}  // namespace attrib

// Quad shapes drawn without a texture (the built-in sprites) or from one.
enum class QuadShape { Texture = 0, White = 1, Rounded = 2, Circle = 3, Star = 4, Soft = 5, Glyph = 6 };
// How a quad's fill amount cuts it.
enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };

struct GlProgram {
    GLuint id = 0;
    GLint viewProj = -1;
    GLint texture = -1;
    GLint font = -1;
    GLint detail = -1;
    GLint lightDir = -1;
    GLint viewDir = -1;
    GLint colorTop = -1;
    GLint colorBottom = -1;
    GLint opaque = -1;
};

// Compiles and links; logs the compiler's message and returns a program with id 0 on failure.
GlProgram BuildProgram(const char* name, const char* vertex, const char* fragment, bool es);

extern const char* const kCubeVertex;
extern const char* const kCubeFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;

}  // namespace mw
