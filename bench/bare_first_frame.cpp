// The anchor of the start figure: a bare program that opens the window the game opens (SDL2, the
// same attributes, size and OpenGL 3.3 core context, ES 3.0 where that fails), clears it, shows that
// one frame, says so on its output in the form of the game's log line, and exits.
// bench/start-to-first-frame runs it beside the game. With --draw it also draws one shaded triangle
// over the clear (one program compiled and drawn once): what a frame with anything in it adds on a
// renderer that builds its shaders' code at their first draw.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace {

GLuint Shader(GLenum type, const char* source) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

// A triangle over the middle of the frame, coloured by its position.
void DrawOneTriangle(bool es) {
    const char* vertex = es ? "#version 300 es\nout vec2 v;\nvoid main() {\n"
                              "  vec2 p = vec2(float(gl_VertexID % 2), float(gl_VertexID / 2)) - 0.5;\n"
                              "  v = p + 0.5; gl_Position = vec4(p, 0.0, 1.0);\n}\n"
                            : "#version 330 core\nout vec2 v;\nvoid main() {\n"
                              "  vec2 p = vec2(float(gl_VertexID % 2), float(gl_VertexID / 2)) - 0.5;\n"
                              "  v = p + 0.5; gl_Position = vec4(p, 0.0, 1.0);\n}\n";
    const char* fragment = es ? "#version 300 es\nprecision mediump float;\nin vec2 v;\nout vec4 c;\n"
                                "void main() { c = vec4(v, 0.5, 1.0); }\n"
                              : "#version 330 core\nin vec2 v;\nout vec4 c;\nvoid main() { c = vec4(v, 0.5, 1.0); }\n";
    const GLuint program = glCreateProgram();
    glAttachShader(program, Shader(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, Shader(GL_FRAGMENT_SHADER, fragment));
    glLinkProgram(program);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace

int main(int argc, char** argv) {
    const bool draw = argc > 1 && std::strcmp(argv[1], "--draw") == 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GLContext context = nullptr;
    bool es = false;
    for (const bool tryEs : {false, true}) {
        es = tryEs;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        if ((context = SDL_GL_CreateContext(window)) != nullptr) break;
    }
    if (context == nullptr) {
        std::fprintf(stderr, "no GL context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (draw) DrawOneTriangle(es);
    SDL_GL_SwapWindow(window);
    // The same line, in the same form, as the game's log writes when its first frame is presented.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    std::printf("[%02d:%02d:%02d.%03ld] [info] first frame presented (bare%s)\n", local.tm_hour, local.tm_min,
                local.tm_sec, now.tv_nsec / 1000000, draw ? ", one triangle" : "");
    std::fflush(stdout);
    glFinish();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}
