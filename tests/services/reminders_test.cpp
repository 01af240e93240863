// The reminders: what a pause, a quit and a start leave pending, their titles, messages and times,
// and their delivery when due.
#include "ReminderFixture.h"

#include "app/RemindersCommand.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace mw::test {
namespace {

// The tests send pause, quit and start to a scene under a clock they set, then reopen the store to
// see what is pending. Delivery runs the reminders command in the same process with a fake sender
// and a later clock; the last test runs the built program instead. The store in the temporary
// folder is the link between these steps, so a scene can be closed and launched again without
// losing the reminders.
long long FireMs(const PendingReminder& r) { return ToUnixMillis(r.notification.fireTime); }

// A pause replaces the earlier set, so two pauses leave three reminders, not six.
TEST_F(ReminderTest, PausingTwiceLeavesThreeTimedFromTheSecondPause) {
    Launch();
    EXPECT_TRUE(Pending().empty());
    scene->SendApplicationPause(true);
    // Moves the clock so that the two sets differ in time: the first reminder must fall 5 + 24 =
    // 29 hours after kStart, where the first pause alone would give 24.
    nowMs += 5 * kHour;
    scene->SendApplicationPause(false);
    EXPECT_EQ(Pending().size(), 3u) << "resuming changes nothing";
    scene->SendApplicationPause(true);

    const std::vector<PendingReminder> pending = Pending();
    ASSERT_EQ(pending.size(), 3u);
    const long long second = kStart + 5 * kHour;
    EXPECT_EQ(FireMs(pending[0]), second + kDay);
    EXPECT_EQ(FireMs(pending[1]), second + 2 * kDay);
    EXPECT_EQ(FireMs(pending[2]), second + 7 * kDay);
    EXPECT_EQ(pending[0].notification.title, "Hey You,");
    EXPECT_EQ(pending[1].notification.title, "Hey You,");
    EXPECT_EQ(pending[2].notification.title, "We miss you");
    for (const PendingReminder& r : pending) {
        EXPECT_EQ(r.channelId, "animal_notification_channel");
        EXPECT_EQ(r.importance, 4);
        EXPECT_TRUE(r.notification.smallIcon.empty());
        EXPECT_FALSE(r.notification.shouldAutoCancel);
        EXPECT_FALSE(r.notification.repeatInterval);
    }
}

// Each round replaces the three pending reminders, so 40 pauses give 120 draws. With even,
// independent draws the chance of missing one of five messages is about 5 × 0.8^120, roughly one
// in 10^11.
TEST_F(ReminderTest, EveryMessageIsOneOfTheFiveAndAllFiveAreDrawn) {
    Launch();
    const std::vector<std::string> five = controller->notiMsg;
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five[0], "Have a nice day! Come and play Marlowin now!!");
    EXPECT_EQ(five[4], "More levels for you to challenge! Are you still the winner?");
    std::vector<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        scene->SendApplicationPause(true);
        for (const PendingReminder& r : Pending()) {
            EXPECT_NE(std::find(five.begin(), five.end(), r.notification.text), five.end()) << r.notification.text;
            if (std::find(seen.begin(), seen.end(), r.notification.text) == seen.end())
                seen.push_back(r.notification.text);
        }
    }
    EXPECT_EQ(seen.size(), 5u) << "120 draws reach every message";
}

// A quit schedules the same three reminders as a pause. Closing the scene leaves them in the store
// for the second Launch to cancel.
TEST_F(ReminderTest, AStartCancelsTheRemindersOfTheLastQuit) {
    Launch();
    scene->SendApplicationQuit();
    scene.reset();
    ASSERT_EQ(Pending().size(), 3u);
    const auto channel = OpenStore()->Channel("animal_notification_channel");
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->name, "Animal Notification Channel");
    EXPECT_EQ(channel->description, "Generic Notification Channel");
    EXPECT_EQ(channel->lockScreenVisibility, 0);
    EXPECT_FALSE(channel->canShowBadge || channel->enableLights || channel->enableVibration || channel->canBypassDnd);

    // Two hours is well before the first reminder is due at 24, so an empty list can only come
    // from the start, not from the time that passed.
    nowMs += 2 * kHour;
    Launch();
    EXPECT_TRUE(Pending().empty());
}

// Records what it was asked to show; fails from the `failFrom`th on.
class FakeSender : public NotificationSender {
public:
    // The list belongs to the test and outlives the sender, which the command owns. The default of
    // 1 << 30 is never reached, so nothing fails.
    explicit FakeSender(std::vector<std::string>* shown, int failFrom = 1 << 30) : shown_(shown), failFrom_(failFrom) {}
    bool Show(const PendingReminder& r, std::string& error) override {
        // The size plus one is the number of this attempt. With failFrom 2 the first passes and
        // the second is refused; refusals are not recorded, so every later attempt is refused too.
        if (static_cast<int>(shown_->size()) + 1 >= failFrom_) {
            error = "the server said no";
            return false;
        }
        shown_->push_back(r.notification.title + "|" + r.notification.text);
        return true;
    }

private:
    std::vector<std::string>* shown_;
    int failFrom_;
};

// One delivery run and its outcome; shown and left add up to the three reminders of the pause.
struct DeliveryCase {
    long long after;  // since the pause
    int failFrom;     // the fake's first refused show
    int exitCode;
    std::size_t shown;
    std::size_t left;
};

class ReminderDeliveryTest : public ReminderTest, public ::testing::WithParamInterface<DeliveryCase> {};

// Pauses at kStart, delivers at kStart plus the case's delay, and compares the store before and
// after. The exit code, the reminders shown and those left must agree.
TEST_P(ReminderDeliveryTest, DeliversWhatIsDueAndRemovesWhatWasShown) {
    const DeliveryCase& c = GetParam();
    Launch();
    scene->SendApplicationPause(true);
    const std::vector<PendingReminder> before = Pending();
    std::vector<std::string> shown;
    // Checks the settings with EXPECT because ASSERT returns without a value and would not compile
    // in a lambda that returns a sender.
    const SenderFactory fake = [&](const ReminderSettings& settings, std::string&) -> std::unique_ptr<NotificationSender> {
        EXPECT_EQ(settings.appName, "Marlowin");
        EXPECT_TRUE(settings.icon.empty() || settings.icon.front() == '/') << "an absolute path for the server";
        return std::make_unique<FakeSender>(&shown, c.failFrom);
    };
    const WallClock later = [&] { return FromUnixMillis(kStart + c.after); };
    std::ostringstream out, err;
    EXPECT_EQ(RunRemindersCommand({"deliver", "--data-dir", data.path().string()}, out, err, fake, later), c.exitCode)
        << err.str();
    EXPECT_EQ(shown.size(), c.shown);
    const std::vector<PendingReminder> after = Pending();
    // Stops here on a wrong count, as the loop below lines up the two lists from their ends: with
    // three before and two after, after[0] is compared with before[1].
    ASSERT_EQ(after.size(), c.left);
    // What is left is the latest of what was there, untouched.
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].id, before[before.size() - after.size() + i].id);
    if (!shown.empty()) {
        EXPECT_EQ(shown[0], before[0].notification.title + "|" + before[0].notification.text);
    }
}

// The reminders fall due after 1, 2 and 7 days. So 25 hours shows one, 23 hours none and 8 days
// all three. In the last row all are due but the second is refused: the one already shown is
// removed, two stay and the exit code is 1.
INSTANTIATE_TEST_SUITE_P(Deliveries, ReminderDeliveryTest,
                         ::testing::Values(DeliveryCase{25 * ReminderTest::kHour, 1 << 30, 0, 1, 2},
                                           DeliveryCase{23 * ReminderTest::kHour, 1 << 30, 0, 0, 3},
                                           DeliveryCase{8 * ReminderTest::kDay, 1 << 30, 0, 3, 0},
                                           DeliveryCase{8 * ReminderTest::kDay, 2, 1, 1, 2}));

// A fire time beyond what the clock holds (a row written by hand, or by a broken disk) is held to
// the clock's ends: one in the far future stays pending, one in the far past is due. (Converted
// as it was, the far future wrapped round to 1969 and was shown at once.)
TEST_F(ReminderTest, FireTimesBeyondTheClockAreHeldToItsEnds) {
    Launch();
    scene->SendApplicationPause(true);
    std::vector<PendingReminder> pending = Pending();
    ASSERT_EQ(pending.size(), 3u);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / ReminderStore::kFileName).c_str(), &db), SQLITE_OK);
    const std::string update = "UPDATE reminders SET fire_at = 9223372036854775807 WHERE id = " +
                               std::to_string(pending[0].id) + "; UPDATE reminders SET fire_at = -9223372036854775808,"
                               " custom_timestamp = 9223372036854775807 WHERE id = " + std::to_string(pending[1].id);
    ASSERT_EQ(sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    pending = Pending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(FireMs(pending.front()), kEarliestUnixMillis);
    EXPECT_EQ(ToUnixMillis(*pending.front().notification.customTimestamp), kLatestUnixMillis);
    EXPECT_EQ(FireMs(pending.back()), kLatestUnixMillis);

    std::vector<std::string> shown;
    const SenderFactory fake = [&](const ReminderSettings&, std::string&) -> std::unique_ptr<NotificationSender> {
        return std::make_unique<FakeSender>(&shown);
    };
    const WallClock soon = [] { return FromUnixMillis(kStart + kHour); };
    std::ostringstream out, err;
    EXPECT_EQ(RunRemindersCommand({"deliver", "--data-dir", data.path().string()}, out, err, fake, soon), 0) << err.str();
    EXPECT_EQ(shown.size(), 1u) << "only the one from the far past is due";
    ASSERT_EQ(Pending().size(), 2u);
    EXPECT_EQ(FireMs(Pending().back()), kLatestUnixMillis);
}

// Points the bus address at a socket that does not exist and passes no sender factory, so the
// command has to try its own sender. A reminder is due, yet all three must survive the failure.
TEST_F(ReminderTest, WithoutASessionBusNothingIsRemoved) {
    Launch();
    scene->SendApplicationPause(true);
    const WallClock later = [] { return FromUnixMillis(kStart + 25 * kHour); };
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied before the change, since setenv may invalidate the pointer that getenv returned.
    const std::string keep = saved != nullptr ? saved : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (data / "no-bus").string()).c_str(), 1);
    std::ostringstream out, err;
    const int code = RunRemindersCommand({"deliver", "--data-dir", data.path().string()}, out, err, nullptr, later);
    // Restored before the checks, so later tests in this process see the old environment; a
    // variable that was unset is removed, not left empty.
    if (saved != nullptr) ::setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1); else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.str().find("no desktop session bus"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("nothing removed"), std::string::npos) << err.str();
    EXPECT_EQ(Pending().size(), 3u);
}

TEST_F(ReminderTest, ListShowsEachPendingReminderWithItsTime) {
    std::ostringstream out, err;
    ASSERT_EQ(RunRemindersCommand({"list", "--data-dir", data.path().string()}, out, err), 0);
    EXPECT_EQ(out.str(), "no reminders pending\n");
    Launch();
    scene->SendApplicationPause(true);
    // Drops the text of the first listing, which would otherwise stand before the second.
    out.str("");
    // At 25 hours only the first reminder has passed its time, so only it carries the due mark.
    const WallClock later = [] { return FromUnixMillis(kStart + 25 * kHour); };
    ASSERT_EQ(RunRemindersCommand({"list", "--data-dir", data.path().string()}, out, err, nullptr, later), 0);
    const std::vector<PendingReminder> pending = Pending();
    std::string expected;
    for (std::size_t i = 0; i < pending.size(); ++i)
        expected += LocalDateTimeText(pending[i].notification.fireTime) + (i == 0 ? " (due)" : "") + "  " +
                    pending[i].notification.title + "  " + pending[i].notification.text + "\n";
    EXPECT_EQ(out.str(), expected);
    // An unknown subcommand gives 2, apart from the 1 of a failed delivery.
    EXPECT_EQ(RunRemindersCommand({"send"}, out, err), 2);
}

// The store closes at the end of each round, so the second opens the file that the first created.
// A setting made only at creation would fail there.
TEST_F(ReminderTest, ANewStoreAndAReopenedOneWriteEveryChangeToTheDisk) {
    for (const char* when : {"new", "reopened"}) {
        std::string error;
        const std::unique_ptr<ReminderStore> store = ReminderStore::Open(data.path(), error);
        ASSERT_NE(store, nullptr) << when << ": " << error;
        EXPECT_EQ(store->DurabilityMode(), 2) << when;
        EXPECT_TRUE(store->Pending().empty()) << when;
    }
}

TEST_F(ReminderTest, ADamagedStoreIsMovedAsideAndRemindersGoOn) {
    // The temporary stream closes at the end of this statement, so the bad bytes are in the file
    // before Launch opens the store.
    std::ofstream(data / ReminderStore::kFileName) << std::string(4096, 'x');
    Launch();
    scene->SendApplicationPause(true);
    EXPECT_EQ(Pending().size(), 3u);
    int aside = 0;
    // A match at position 0 means the name starts with this prefix; what follows it is left open.
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        aside += entry.path().filename().string().rfind("reminders.sqlite.damaged-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(aside, 1) << "the damaged file is kept";
}

// Once for real: the built program delivers through libnotify to a notification server on a session
// bus of the test's own (dbus-run-session), which records what it shows.
TEST_F(ReminderTest, TheProgramDeliversThroughTheSessionBus) {
    if (std::system("command -v dbus-run-session >/dev/null 2>&1") != 0) GTEST_SKIP() << "no dbus-run-session";
    // Paused 25 hours ago: the first reminder is due now.
    nowMs = ToUnixMillis(std::chrono::system_clock::now()) - 25 * kHour;
    // The built program takes no clock from the test, so the pause was set back from the real time
    // and not from kStart.
    Launch();
    scene->SendApplicationPause(true);
    scene.reset();
    const std::string record = (data / "shown.txt").string();
    // Waits for the ready file for up to 100 × 0.1 = 10 seconds, less than the recorder's fifteen.
    // The exit code of the delivery is saved first, because kill would replace it.
    const std::string script =
        "\"$1\" \"$2\" & r=$!; i=0; while [ ! -e \"$2.ready\" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done; "
        "\"$3\" reminders deliver --data-dir \"$4\"; c=$?; kill $r; exit $c";
    // The paths go in as $1 to $4, with sh filling $0. The script itself stands in single quotes,
    // so it must not contain any.
    const std::string command = "dbus-run-session -- sh -c '" + script + "' sh '" MARLOWIN_NOTIFICATION_RECORDER "' '" +
                                record + "' '" MARLOWIN_PROGRAM "' '" + data.path().string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(record);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    // One line, as only the first reminder is due; the checks below need lines[0] to exist.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Marlowin|/", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("jigsaw.png|Hey You,|"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].substr(lines[0].size() - 2), "|1") << "high importance: a normal notification";
    EXPECT_EQ(Pending().size(), 2u);
}

}  // namespace
}  // namespace mw::test
