// Shader sources. Lighting is soft on purpose: a key light from above and in front, a hemisphere of
// sky and ground for the ambient part, a little rim and a small highlight, so that the cubes read as
// rounded toys and the pictures stay bright.
#include "platform/sdl/GlShaders.h"

#include "platform/core/Log.h"

#include <vector>

namespace mw {

const char* const kCubeVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in float a_slot;
layout(location = 4) in mat4 i_model;
layout(location = 8) in vec4 i_color0;
layout(location = 9) in vec4 i_color1;
layout(location = 10) in vec4 i_color2;
layout(location = 12) in vec4 i_extra;
uniform mat4 u_viewProj;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_local;
out vec3 v_localNormal;
out vec3 v_bent;
flat out vec4 v_color;
flat out float v_layer;
flat out float v_skin;
flat out float v_slot;
flat out float v_mark;
void main() {
    vec4 world = i_model * vec4(a_position, 1.0);
    v_normal = mat3(i_model) * a_normal;
    v_uv = a_uv;
    v_local = a_position;
    v_localNormal = a_normal;
    // The normal bent outward across each face, as if it were gently domed: a polished skin then
    // mirrors a gradient of its surroundings instead of one flat colour.
    v_bent = mat3(i_model) * (a_normal + 0.55 * (a_position - a_normal * dot(a_position, a_normal)));
    v_color = a_slot < 0.5 ? i_color0 : (a_slot < 1.5 ? i_color1 : i_color2);
    v_layer = i_extra.x;
    v_mark = i_extra.y;
    v_skin = i_extra.z;
    v_slot = a_slot;
    gl_Position = u_viewProj * world;
}
)";

const char* const kCubeFragment = R"(#version 300 es
precision highp float;
precision mediump sampler2DArray;
uniform sampler2DArray u_texture;
uniform sampler2DArray u_detail;
uniform vec3 u_lightDir;
uniform vec3 u_viewDir;
// 1 for what is drawn opaque: its alpha is its coverage of what is behind.
uniform float u_opaque;
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_local;
in vec3 v_localNormal;
in vec3 v_bent;
flat in vec4 v_color;
flat in float v_layer;
flat in float v_skin;
flat in float v_slot;
flat in float v_mark;
out vec4 o_color;
// The shared cube's edge length: a skin texture spans one whole face, bevels included.
const float kCubeSize = 0.94;
// Under the picture a skin's colour is lifted this far toward white, a pale label that every
// picture reads on (the skin tool checks the pictures against it).
const float kLabelLift = 0.65;

// The picture assist: the picture drawn a little smaller in the face's lower left, with a dark
// outline round it, and the picture's mark large in the top right corner, clear of the picture (the
// mark carries its own light rim, so it reads on any picture).
const float kAssistPicture = 0.56;
const float kAssistCorner = 0.56;
vec4 picturePart(vec2 p) {
    if (p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) return vec4(0.0);
    return texture(u_texture, vec3(p, v_layer));
}
vec4 assisted() {
    vec2 p = (v_uv - vec2(0.0, 1.0 - kAssistPicture)) / kAssistPicture;
    vec4 t = picturePart(p);
    float around = 0.0;
    for (int k = 0; k < 8; ++k) {
        float a = float(k) * 0.7853982;
        around = max(around, picturePart(p + vec2(cos(a), sin(a)) * 0.045).a);
    }
    t = vec4(mix(vec3(0.07, 0.05, 0.13), t.rgb, t.a), max(t.a, around));
    vec2 m = (v_uv - vec2(1.0 - kAssistCorner, 0.0)) / kAssistCorner;
    if (m.x >= 0.0 && m.y <= 1.0) {
        vec4 k = texture(u_texture, vec3(m, v_mark));
        t = vec4(mix(t.rgb, k.rgb, k.a), max(t.a, k.a));
    }
    return t;
}

// What a polished skin mirrors: a soft room around the board (a pale sky above, a warm horizon, a
// darker floor) and one bright window.
vec3 environment(vec3 r) {
    vec3 horizon = vec3(1.0, 0.95, 0.86);
    vec3 c = r.y > 0.0 ? mix(horizon, vec3(0.78, 0.86, 1.0), smoothstep(0.0, 0.7, r.y))
                       : mix(horizon, vec3(0.26, 0.23, 0.28), smoothstep(0.0, 0.45, -r.y));
    float window = smoothstep(0.88, 0.97, dot(r, normalize(vec3(-0.45, 0.75, 0.5))));
    return c + vec3(0.8) * window;
}

void main() {
    vec3 n = normalize(v_normal);
    vec3 base = v_color.rgb;
    float gloss = 0.35;
    float polish = 0.0;
    if (v_skin >= 0.0) {
        // The face a fragment belongs to is the axis its normal leans on most; the skin is laid
        // flat on that face.
        vec3 an = abs(v_localNormal);
        vec2 face = an.x >= an.y && an.x >= an.z ? v_local.zy : (an.y >= an.z ? v_local.xz : v_local.xy);
        vec4 skin = texture(u_detail, vec3(face / kCubeSize + 0.5, v_skin));
        vec3 tint = v_slot < 0.5 ? mix(base, vec3(1.0), kLabelLift) : base;
        base = skin.rgb * tint;
        gloss = skin.a;
        // The glossiest skins (metal, gold, glass, jelly) mirror their surroundings.
        polish = smoothstep(0.85, 1.0, gloss);
    }
    float picture = 0.0;
    if (v_slot < 0.5 && v_layer >= 0.0) {
        // The colour shows where the picture is clear: a skin tints the cube, never the picture.
        vec4 t = v_mark >= 0.0 ? assisted() : texture(u_texture, vec3(v_uv, v_layer));
        base = mix(base, t.rgb, t.a);
        picture = t.a;
    }
    float diffuse = max(dot(n, u_lightDir), 0.0);
    vec3 sky = vec3(1.0, 0.98, 0.95);
    vec3 ground = vec3(0.74, 0.70, 0.72);
    vec3 ambient = mix(ground, sky, n.y * 0.5 + 0.5);
    vec3 lit = base * (ambient * 0.72 + diffuse * 0.40);
    // Pictures keep most of their own brightness.
    lit = mix(lit, base * (0.9 + 0.14 * diffuse), picture * 0.75);
    float facing = max(dot(n, u_viewDir), 0.0);
    // A face turned away from the viewer recedes, picture and all: the face toward the player reads
    // clear and a cube's sides are plainly its sides.
    lit *= mix(0.5, 1.0, smoothstep(0.35, 0.92, facing));
    float rim = pow(1.0 - facing, 3.0) * 0.16;
    vec3 h = normalize(u_lightDir + u_viewDir);
    float highlight = pow(max(dot(n, h), 0.0), mix(12.0, 80.0, gloss)) * mix(0.04, 0.45, gloss) * (1.0 - picture * 0.6);
    if (polish > 0.0) {
        // Coloured like the surface (a metal's reflection is tinted), stronger toward grazing angles.
        vec3 mirrored = environment(reflect(-u_viewDir, normalize(v_bent))) * mix(vec3(1.0), base, 0.7);
        float amount = polish * (1.0 - picture) * mix(0.35, 0.6, pow(1.0 - facing, 2.0));
        lit = mix(lit, mirrored * mix(0.5, 1.0, smoothstep(0.35, 0.92, facing)), amount);
    }
    o_color = vec4(lit + vec3(rim + highlight), max(v_color.a, u_opaque));
}
)";

// For quads i_color1.x carries the shape number rather than a colour; adding 0.5 before the cut to
// int rounds it, so a 3 stored as 2.9999 still gives 3. v_local stays 0..1 over the quad whatever
// i_uvRect selects, so fills and shape outlines don't depend on where a picture lies in its atlas,
// while v_uv runs between the rectangle's two corners.
const char* const kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 4) in mat4 i_model;
layout(location = 8) in vec4 i_color0;
layout(location = 9) in vec4 i_color1;
layout(location = 11) in vec4 i_params;
layout(location = 12) in vec4 i_extra;
layout(location = 13) in vec4 i_uvRect;
uniform mat4 u_viewProj;
out vec2 v_local;
out vec2 v_uv;
flat out vec4 v_color;
flat out vec4 v_params;
flat out vec4 v_extra;
flat out int v_shape;
void main() {
    v_local = a_uv;
    v_shape = int(i_color1.x + 0.5);
    v_uv = mix(i_uvRect.xy, i_uvRect.zw, a_uv);
    v_color = i_color0;
    v_params = i_params;
    v_extra = i_extra;
    gl_Position = u_viewProj * (i_model * vec4(a_position, 1.0));
}
)";

// The numbers tested here must match QuadShape and FillMethod; shape 1 meets no branch and keeps
// its plain colour. Distances are negative inside a shape, and coverage() turns them into an edge
// about one pixel wide, 0.5 on the outline. A radial fill with origin 0 starts at the bottom (270
// degrees); clockwise with amount 0.25 it shows swept angles up to 90, which ends at the left (270
// - 180). A corner radius is capped at half the shorter side: 30 on a 100 x 40 quad becomes 20.
// Nearly clear fragments must be discarded before the last line, or u_opaque = 1 would give them
// full alpha.
const char* const kQuadFragment = R"(#version 300 es
precision highp float;
precision mediump sampler2D;
uniform sampler2D u_texture;
// Glyphs come from the font's atlas on a unit of their own, so that labels and pictures share draws.
uniform sampler2D u_font;
// 1 for what is drawn opaque: its alpha is its coverage of what is behind.
uniform float u_opaque;
in vec2 v_local;
in vec2 v_uv;
flat in vec4 v_color;
flat in vec4 v_params;
flat in vec4 v_extra;
flat in int v_shape;
out vec4 o_color;

float coverage(float d) {
    float w = max(fwidth(d), 1e-4);
    return clamp(0.5 - d / w, 0.0, 1.0);
}

// A five-pointed star of outer radius r (after the well-known polar folding construction).
float starDistance(vec2 p, float r, float inner) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

void main() {
    // Quad space: centred, y up, in world units of the quad's size.
    vec2 size = v_params.xy;
    vec2 p = (v_local - 0.5) * vec2(1.0, -1.0) * size;
    // Filled images: horizontal, vertical or radial from the origin's edge, as the image model says.
    int method = int(v_extra.y + 0.5);
    float amount = clamp(v_params.w, 0.0, 1.0);
    if (method != 0 && amount < 1.0) {
        vec2 u = vec2(v_local.x, 1.0 - v_local.y);
        int origin = int(v_extra.z + 0.5);
        bool shown;
        if (method == 1) {
            shown = origin == 1 ? u.x >= 1.0 - amount : u.x <= amount;
        } else if (method == 2) {
            shown = origin == 1 ? u.y >= 1.0 - amount : u.y <= amount;
        } else {
            float start = origin == 0 ? 270.0 : (origin == 1 ? 0.0 : (origin == 2 ? 90.0 : 180.0));
            vec2 d = u - 0.5;
            float angle = degrees(atan(d.y, d.x));
            float swept = mod(v_extra.w > 0.5 ? start - angle : angle - start, 360.0);
            shown = swept <= amount * 360.0;
        }
        if (!shown) discard;
    }
    vec4 c = v_color;
    if (v_shape == 0) {
        c *= texture(u_texture, v_uv);
    } else if (v_shape == 2) {
        vec2 half_ = size * 0.5;
        float r = min(v_params.z, min(half_.x, half_.y));
        vec2 q = abs(p) - half_ + r;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c.a *= coverage(d);
    } else if (v_shape == 3) {
        float r = min(size.x, size.y) * 0.5;
        c.a *= coverage(length(p) - r);
    } else if (v_shape == 4) {
        float r = min(size.x, size.y) * 0.5;
        c.a *= coverage(starDistance(p, r, 0.5) - r * 0.04);
    } else if (v_shape == 5) {
        float r = length(v_local - 0.5) * 2.0;
        float g = clamp(1.0 - r, 0.0, 1.0);
        c.a *= g * g;
    } else if (v_shape == 6) {
        // Glyphs are distance fields: 0.5 on the outline.
        float d = texture(u_font, v_uv).r;
        float w = max(fwidth(d) * 0.75, 1e-3);
        c.a *= smoothstep(0.5 - w, 0.5 + w, d);
    }
    if (c.a <= 0.002) discard;
    o_color = vec4(c.rgb, max(c.a, u_opaque));
}
)";

// A full-screen triangle at the far plane with a soft vertical gradient and a faint glow in the
// middle.
const char* const kBackgroundVertex = R"(#version 300 es
out vec2 v_pos;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    v_pos = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kBackgroundFragment = R"(#version 300 es
precision highp float;
uniform vec3 u_colorTop;
uniform vec3 u_colorBottom;
in vec2 v_pos;
out vec4 o_color;
void main() {
    vec3 c = mix(u_colorBottom, u_colorTop, smoothstep(0.0, 1.0, v_pos.y));
    vec2 d = (v_pos - vec2(0.5, 0.56)) * vec2(1.0, 0.62);
    c += vec3(0.06) * (1.0 - smoothstep(0.0, 0.45, length(d)));
    o_color = vec4(c, 1.0);
}
)";

namespace {

// GLSL wants the version directive ahead of everything but blanks and comments, which is why each
// raw string opens with it directly after the bracket. The precision statements can stay on
// desktop, where GLSL 3.30 accepts them without effect.
std::string Versioned(const char* source, bool es) {
    std::string s = source;
    if (!es) {
        const std::string esLine = "#version 300 es";
        // The match is anchored at position 0: a source that begins with anything else, even a
        // newline, passes through unchanged and keeps its ES version line.
        if (s.compare(0, esLine.size(), esLine) == 0) s.replace(0, esLine.size(), "#version 330 core");
    }
    return s;
}

// Needs a current GL context. The caller owns the returned shader; 0 means failure, with the
// reason already logged and nothing left to delete.
GLuint Compile(const char* name, GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    // With no length array the GL reads up to the terminating zero. It copies the text during the
    // call, so `source` need not outlive this function.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating zero, and is 0 when the driver has no
        // message. At least one zeroed char is kept, so log.data() is a valid, possibly empty,
        // string in either case.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        Log::Error(std::string("shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// The caller owns the program and must delete it, as GlProgram has no destructor. Attribute
// locations need no binding before the link, because the vertex sources fix them with layout
// qualifiers.
GlProgram BuildProgram(const char* name, const char* vertex, const char* fragment, bool es) {
    GlProgram p;
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, Versioned(vertex, es));
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, Versioned(fragment, es));
    // Both stages are compiled before either result is tested, so one run logs the errors of both.
    // The stage that did compile is deleted here, since no program will take it over.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return p;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // An attached shader is only marked for deletion; the GL frees it when the program itself is
    // deleted, so this may come before the link status is read and holds for both outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(id, length, nullptr, log.data());
        Log::Error(std::string("shader ") + name + " does not link: " + log.data());
        glDeleteProgram(id);
        return p;
    }
    // The id is set only after a successful link, so a nonzero id marks a usable program.
    // Locations can be asked for only from a linked program. A uniform that a program lacks, such
    // as u_viewProj in the background, gives -1, and glUniform calls ignore that location, so one
    // struct serves cube, quad and background alike.
    p.id = id;
    p.viewProj = glGetUniformLocation(id, "u_viewProj");
    p.texture = glGetUniformLocation(id, "u_texture");
    p.font = glGetUniformLocation(id, "u_font");
    p.detail = glGetUniformLocation(id, "u_detail");
    p.lightDir = glGetUniformLocation(id, "u_lightDir");
    p.viewDir = glGetUniformLocation(id, "u_viewDir");
    p.colorTop = glGetUniformLocation(id, "u_colorTop");
    p.colorBottom = glGetUniformLocation(id, "u_colorBottom");
    p.opaque = glGetUniformLocation(id, "u_opaque");
    return p;
}

}  // namespace mw
