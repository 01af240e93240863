// make-sounds is deterministic: two runs write the same bytes, and those are the committed sounds.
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
        if (entry.path().extension() != ".wav") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

TEST(SoundsTool, TwoRunsWriteTheCommittedSoundsByteForByte) {
#ifndef MARLOWIN_MAKE_SOUNDS
    GTEST_SKIP() << "make-sounds is not part of this build";
#else
    TempFolder first;
    TempFolder second;
    for (const TempFolder* out : {&first, &second}) {
        // The single quotes keep a path with spaces together as one argument, and the redirection
        // keeps the tool's output out of the test log.
        const std::string command =
            std::string("'") + MARLOWIN_MAKE_SOUNDS + "' --out '" + out->path().string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    const auto a = ReadFolder(first / "Sounds");
    const auto b = ReadFolder(second / "Sounds");
    const auto committed = ReadFolder(fs::path(MARLOWIN_SOURCE_DIR) / "content" / "Sounds");
    // Two runs that wrote nothing would also compare equal, so emptiness is ruled out first.
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "two runs differ";
    size_t total = 0;
    for (const auto& [name, bytes] : a) {
        total += bytes.size();
        const auto it = committed.find(name);
        ASSERT_NE(it, committed.end()) << name << " is made but not committed";
        EXPECT_TRUE(it->second == bytes) << name << " differs from the committed file";
    }
    // The loop above finds files that are extra or different; this one finds committed files the
    // tool no longer makes. Together they prove both folders hold the same names.
    for (const auto& [name, bytes] : committed) EXPECT_TRUE(a.count(name)) << name << " is committed but not made";
    EXPECT_LT(total, 3u * 1024 * 1024) << "the sounds should stay small";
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

// The 16-bit samples of a committed mono sound.
std::vector<int> Samples(const std::string& name) {
    // A file that cannot be opened leaves the text empty, so no "data" is found and the result is
    // an empty vector; callers check the size before they index.
    std::ifstream file(fs::path(MARLOWIN_SOURCE_DIR) / "content" / "Sounds" / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    const std::string bytes = text.str();
    std::vector<int> out;
    const size_t data = bytes.find("data");
    if (data == std::string::npos) return out;
    // Skips the four letters of "data" and the four-byte chunk size after them, then reads to the
    // end of the file, so the samples must be the last chunk. Each pair is low byte first: 0x34
    // 0x12 gives 0x1234, and 0xFF 0xFF becomes -1 through the cast to 16 bits.
    for (size_t i = data + 8; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                static_cast<unsigned char>(bytes[i + 1]) << 8));
    return out;
}

TEST(SoundsTool, TheCrushSoundsClimbAsTheComboGrows) {
    // Zero crossings over the body of each clip: a measure of its pitch and brightness.
    int previous = 0;
    for (int step = 1; step <= 8; ++step) {
        const std::vector<int> s = Samples("crush_" + std::to_string(step) + ".wav");
        ASSERT_GT(s.size(), 44100u * 4 / 10) << step;
        int crossings = 0;
        // Covers samples 3528 to 17639, which is 0.08 s to 0.4 s at 44100 samples a second. The
        // size check above keeps s[i + 1] in range. A zero sample counts as positive.
        for (size_t i = 44100 * 8 / 100; i + 1 < 44100 * 4 / 10; ++i) crossings += (s[i] < 0) != (s[i + 1] < 0);
        EXPECT_GT(crossings, previous) << "crush " << step;
        previous = crossings;
    }
}

TEST(SoundsTool, TheMusicLoopsWithoutAJump) {
    const std::vector<int> s = Samples("music_loop.wav");
    ASSERT_GE(s.size(), 22050u * 30);
    // From the last sample back to the first is a step like its neighbours on both sides, not a
    // click: music that stopped at the end, or started afresh, would jump here.
    int neighbours = 1;
    for (size_t i = 0; i < 64; ++i) {
        // The largest step among 64 at each end sets the scale for the seam. Starting from 1
        // leaves an allowance of 2 even when both ends are flat.
        neighbours = std::max(neighbours, std::abs(s[i + 1] - s[i]));
        neighbours = std::max(neighbours, std::abs(s[s.size() - 1 - i] - s[s.size() - 2 - i]));
    }
    EXPECT_LE(std::abs(s.front() - s.back()), 2 * neighbours);
    EXPECT_GT(std::abs(s.front()) + std::abs(s.back()), 0) << "the loop is not faded to silence at its ends";
}

}  // namespace
}  // namespace mw::test
