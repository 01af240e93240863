// Starting the built game as a child process on a data folder with a script, headless, on the
// shipped content and the scene tests' seed, its output going nowhere; for the tests that kill it.
#pragma once

#include "PlaySceneFixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace mw::test {

#ifdef MARLOWIN_GAME_PROGRAM

// The child's id, or -1 when it cannot be started.
inline pid_t SpawnGame(const std::filesystem::path& folder, const std::filesystem::path& script) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string program = MARLOWIN_GAME_PROGRAM;
    const std::string data = folder.string();
    const std::string file = script.string();
    const std::string content = ShippedContent();
    const std::string seed = std::to_string(PlaySession::kSeed);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    const char* fixed[] = {"--headless", "--log-level", "off"};
    for (const char* a : fixed) argv.push_back(const_cast<char*>(a));
    for (const auto& [flag, value] : {std::pair<const char*, const std::string*>{"--data-dir", &data},
                                      {"--content", &content}, {"--seed", &seed}, {"--script", &file}}) {
        argv.push_back(const_cast<char*>(flag));
        argv.push_back(const_cast<char*>(value->c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

#endif

}  // namespace mw::test
