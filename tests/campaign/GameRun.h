// What the whole-game campaigns share: the built game started on a data folder with a script
// (headless, on the shipped content and the scene tests' seed), and SQLite's check of a store left by
// a killed game.
#pragma once

#include "../scene/PlaySceneFixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace mw::test {

// The child's id, or -1. Its output goes nowhere but its errors to `errors`; `setEnv` ("NAME=value")
// replaces that variable of this process's environment, or adds it.
inline pid_t SpawnGameRun(const std::filesystem::path& folder, const std::filesystem::path& script,
                          const std::filesystem::path& errors = "/dev/null", const std::string& setEnv = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string program = MARLOWIN_GAME_PROGRAM;
    std::vector<std::string> args{program, "--headless", "--log-level", "off", "--data-dir", folder.string(),
                                  "--content", ShippedContent(), "--seed", std::to_string(PlaySession::kSeed),
                                  "--script", script.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string name = setEnv.substr(0, setEnv.find('=') + 1);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (name.empty() || std::strncmp(*e, name.c_str(), name.size()) != 0) env.emplace_back(*e);
    if (!setEnv.empty()) env.push_back(setEnv);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// True when SQLite's integrity check passes on the store file.
inline bool StoreIntegrityOk(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_step(st) == SQLITE_ROW &&
         std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

}  // namespace mw::test
