// The program's scripted run with the remote configuration and the reminders: remote-config-wait, and
// the dump's remoteConfig and reminders keys.
#include "../prefs/TempFolder.h"
#include "app/Program.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace mw::test {
namespace {

// Runs the whole program inside the test through RunProgram, steered by a script file, and judges
// it by its exit code, its error text and the JSON dumps it leaves. Each test has its own
// temporary data folder, and a second run on the same folder sees what the first one stored. Dumps
// are parsed without exceptions, so a missing or broken one shows up as a failed check.
nlohmann::json Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(ServicesDriver, AScriptWaitsForTheConfigurationAndDumpsItAndTheReminders) {
    TempFolder data;
    const std::string before = (data / "before.json").string();
    const std::string after = (data / "after.json").string();
    const std::string script = (data / "s.txt").string();
    // One dump on each side of the pause, as pausing is what brings the reminders. The stream
    // closes with this statement, so the program finds the script complete.
    std::ofstream(script) << "remote-config-wait 10\ndump " << before << "\npause\ndump " << after << "\nquit\n";
    std::ostringstream out, err;
    ASSERT_EQ(RunProgram({"--headless", "--data-dir", data.path().string(), "--seed", "1", "--script", script}, out,
                         err),
              0)
        << err.str();

    const nlohmann::json d = Read(before);
    ASSERT_TRUE(d.contains("remoteConfig")) << d.dump();
    const nlohmann::json& rc = d["remoteConfig"];
    EXPECT_EQ(rc["source"], "file");
    EXPECT_EQ(rc["file"], "remote_config.json");
    EXPECT_EQ(rc["lastFetchStatus"], "success");
    EXPECT_EQ(rc["value"], 45.0);
    EXPECT_EQ(rc["time_watchads"], 45);
    EXPECT_EQ(rc["stored"], 45) << "the activation step has run";
    EXPECT_TRUE(rc["fetchTime"].is_string());
    EXPECT_TRUE(d["reminders"].empty()) << "none while the game runs";

    const nlohmann::json reminders = Read(after)["reminders"];
    ASSERT_EQ(reminders.size(), 3u);
    EXPECT_EQ(reminders[2]["title"], "We miss you");

    std::ostringstream listed;
    // A separate run lists the three reminders from the data folder, one per line.
    ASSERT_EQ(RunProgram({"reminders", "list", "--data-dir", data.path().string()}, listed, err), 0);
    const std::string text = listed.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
}

TEST(ServicesDriver, RemoteConfigWaitTakesSeconds) {
    TempFolder data;
    const std::string script = (data / "s.txt").string();
    std::ofstream(script) << "remote-config-wait abc\n";
    std::ostringstream out, err;
    // A script that can't be read as commands ends with 2, and the message names the file, the
    // line and the command.
    EXPECT_EQ(RunProgram({"--headless", "--data-dir", data.path().string(), "--script", script}, out, err), 2);
    EXPECT_NE(err.str().find("s.txt:1: remote-config-wait: "), std::string::npos) << err.str();
}

}  // namespace
}  // namespace mw::test
