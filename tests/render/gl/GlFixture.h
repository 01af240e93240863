// One offscreen SDL backend for a whole test program (a GL context is slow to make on the software
// renderer), and helpers to read and compare pixels of the frames it draws.
#pragma once

#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/ImageFile.h"
#include "platform/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace mw::testing {

class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // No display is needed: the offscreen driver makes an EGL pbuffer context.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (backend_) return;
        SdlBackendOptions options;
        options.vsync = false;
        backend_ = SdlBackend::Create(options, error_).release();
    }
    void SetUp() override {
        if (!backend_)
            GTEST_SKIP() << "no GL context can be made here, so nothing can be drawn: " << error_;
    }

    static SdlBackend& backend() { return *backend_; }
    static GlRenderer& gl() { return backend_->renderer(); }

    static std::string ContentDir() { return std::string(MARLOWIN_SOURCE_DIR) + "/content"; }
    static std::filesystem::path OutputDir() {
        const std::filesystem::path dir = std::filesystem::path(MARLOWIN_BINARY_DIR) / "render";
        std::filesystem::create_directories(dir);
        return dir;
    }

    // Pixel at screen point (x, y) with the origin at the bottom left, as pointer positions are.
    static glm::vec3 At(const ImageRgba& img, float x, float y) {
        const int px = std::clamp(static_cast<int>(x), 0, img.width - 1);
        const int py = std::clamp(img.height - 1 - static_cast<int>(y), 0, img.height - 1);
        const std::uint8_t* p = &img.pixels[(static_cast<size_t>(py) * static_cast<size_t>(img.width) + static_cast<size_t>(px)) * 4];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    static float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

private:
    // Shared by every test and kept to the end of the program on purpose: closing it unloads the
    // GL driver, and the driver's own leftovers could then no longer be told from ours.
    static inline SdlBackend* backend_ = nullptr;
    static inline std::string error_;
};

}  // namespace mw::testing
