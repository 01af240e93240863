// make-sounds is deterministic: two runs write the same bytes, and those are the committed sounds.
#include "../prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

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
        const std::string command =
            std::string("'") + MARLOWIN_MAKE_SOUNDS + "' --out '" + out->path().string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    const auto a = ReadFolder(first / "Sounds");
    const auto b = ReadFolder(second / "Sounds");
    const auto committed = ReadFolder(fs::path(MARLOWIN_SOURCE_DIR) / "content" / "Sounds");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "two runs differ";
    size_t total = 0;
    for (const auto& [name, bytes] : a) {
        total += bytes.size();
        const auto it = committed.find(name);
        ASSERT_NE(it, committed.end()) << name << " is made but not committed";
        EXPECT_TRUE(it->second == bytes) << name << " differs from the committed file";
    }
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
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    }
#endif
}

}  // namespace
}  // namespace mw::test
