// The entry point of marlowin. Everything happens in RunProgram; main only hands over the window
// backend (which only the program links, so that tests run without GL) and returns.
#include "app/Options.h"
#include "app/Program.h"
#include "platform/sdl/SdlBackend.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    const mw::WindowBackendFactory makeWindow = [](const mw::Options& options,
                                                   std::string& error) -> std::unique_ptr<mw::Backend> {
        mw::SdlBackendOptions o;
        o.width = options.width;
        o.height = options.height;
        o.fullscreen = options.fullscreen;
        o.safeAreaInset = {options.safeArea[0], options.safeArea[1], options.safeArea[2], options.safeArea[3]};
        o.antialiasing = mw::SdlBackendOptions::AntialiasingNamed(options.antialiasing);
        // A scripted run must mean the same everywhere: no waiting for the display.
        o.vsync = options.script.empty() && !options.frames;
        return mw::SdlBackend::Create(o, error);
    };
    try {
        return mw::RunProgram(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr, makeWindow);
    } catch (const std::exception& e) {
        // Unwinding has closed the store; say what happened instead of aborting.
        std::cerr << "marlowin: unexpected error: " << e.what() << "\n";
        return 1;
    }
}
