// make-sounds is deterministic: a run writes the committed sounds byte for byte (they were made by an
// earlier run). The crush ladder climbs and the music loops without a seam, heard through the
// Ogg Vorbis decoder of vorbis-tools (oggdec).
#include "../prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace mw::test {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> ReadFolder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".wav" && entry.path().extension() != ".ogg") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

TEST(SoundsTool, ARunWritesTheCommittedSoundsByteForByte) {
#ifndef MARLOWIN_MAKE_SOUNDS
    GTEST_SKIP() << "make-sounds is not part of this build";
#else
    TempFolder out;
    const std::string command =
        std::string("'") + MARLOWIN_MAKE_SOUNDS + "' --out '" + out.path().string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto a = ReadFolder(out / "Sounds");
    const auto committed = ReadFolder(fs::path(MARLOWIN_SOURCE_DIR) / "content" / "Sounds");
    ASSERT_FALSE(a.empty());
    size_t total = 0;
    for (const auto& [name, bytes] : a) {
        total += bytes.size();
        const auto it = committed.find(name);
        ASSERT_NE(it, committed.end()) << name << " is made but not committed";
        EXPECT_TRUE(it->second == bytes) << name << " differs from the committed file";
    }
    for (const auto& [name, bytes] : committed) EXPECT_TRUE(a.count(name)) << name << " is committed but not made";
    EXPECT_LT(total, 2u * 1024 * 1024) << "the sounds should stay small";
#endif
}

TEST(SoundsTool, BadArgumentsAreRefused) {
#ifndef MARLOWIN_MAKE_SOUNDS
    GTEST_SKIP() << "make-sounds is not part of this build";
#else
    for (const char* args : {"", "--out", "--loud"}) {
        const std::string command = std::string("'") + MARLOWIN_MAKE_SOUNDS + "' " + args + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        // WEXITSTATUS means something only for a process that exited by itself, so a crash has to
        // be ruled out before the code is compared.
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    }
#endif
}

// The 16-bit samples of a committed sound (a WAV file, or an Ogg file decoded by oggdec), channels
// interleaved; empty when it cannot be read.
std::vector<int> Samples(const std::string& name, const TempFolder& scratch) {
    fs::path path = fs::path(MARLOWIN_SOURCE_DIR) / "content" / "Sounds" / name;
    if (path.extension() == ".ogg") {
        const fs::path wav = scratch / (path.stem().string() + ".wav");
        const std::string command = "oggdec -Q -o '" + wav.string() + "' '" + path.string() + "'";
        if (std::system(command.c_str()) != 0) return {};
        path = wav;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    const std::string bytes = text.str();
    std::vector<int> out;
    const size_t data = bytes.find("data");
    if (data == std::string::npos) return out;
    for (size_t i = data + 8; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                static_cast<unsigned char>(bytes[i + 1]) << 8));
    return out;
}

TEST(SoundsTool, TheCrushSoundsClimbAsTheComboGrows) {
    // Zero crossings over the body of each clip: a measure of its pitch and brightness.
    TempFolder scratch;
    int previous = 0;
    for (int step = 1; step <= 8; ++step) {
        const std::vector<int> s = Samples("crush_" + std::to_string(step) + ".ogg", scratch);
        ASSERT_GT(s.size(), 44100u * 4 / 10) << step;
        int crossings = 0;
        for (size_t i = 44100 * 2 / 100; i + 1 < 44100 * 4 / 10; ++i) crossings += (s[i] < 0) != (s[i + 1] < 0);
        EXPECT_GT(crossings, previous) << "crush " << step;
        previous = crossings;
    }
}

TEST(SoundsTool, TheMusicLoopsWithoutAJump) {
    TempFolder scratch;
    for (const char* name : {"music_home.ogg", "music_play.ogg"}) {
        const std::vector<int> s = Samples(name, scratch);
        ASSERT_GE(s.size(), 44100u * 2 * 90) << name;
        // Left channel. From the last sample back to the first is a step like its neighbours on
        // both sides, not a click: music that stopped at the end, or started afresh, would jump.
        const auto at = [&s](size_t frame) { return s[2 * frame]; };
        const size_t frames = s.size() / 2;
        int neighbours = 1;
        for (size_t i = 0; i < 64; ++i) {
            neighbours = std::max(neighbours, std::abs(at(i + 1) - at(i)));
            neighbours = std::max(neighbours, std::abs(at(frames - 1 - i) - at(frames - 2 - i)));
        }
        EXPECT_LE(std::abs(at(0) - at(frames - 1)), 2 * neighbours) << name;
        EXPECT_GT(std::abs(at(0)) + std::abs(at(frames - 1)), 0) << name << " is faded to silence at its ends";
    }
}

}  // namespace
}  // namespace mw::test
