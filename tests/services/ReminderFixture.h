// A clock the test sets, the reminder store in a temporary data folder, and a scene holding just the
// notification controller on that store.
#pragma once

#include "../prefs/TempFolder.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/services/LocalNotifications.h"
#include "services/NotificationController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace mw::test {

class ReminderTest : public ::testing::Test {
public:
    // 2026-06-01 12:00:00 UTC.
    static constexpr long long kStart = 1780315200000LL;
    static constexpr long long kHour = 3600 * 1000LL;
    static constexpr long long kDay = 24 * kHour;

protected:
    TempFolder data;
    std::atomic<long long> nowMs{kStart};
    std::unique_ptr<Scene> scene;
    NotificationController* controller = nullptr;

    WallClock Clock() {
        return [this] { return FromUnixMillis(nowMs.load()); };
    }
    std::unique_ptr<ReminderStore> OpenStore() {
        std::string error;
        auto store = ReminderStore::Open(data.path(), error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    // A new scene whose controller starts in the first frame.
    void Launch() {
        scene.reset();
        scene = std::make_unique<Scene>();
        controller = scene->CreateObject("NotificationController")->AddComponent<NotificationController>();
        controller->service = OpenStore();
        controller->clock = Clock();
        scene->FlushNewBehaviours();
        scene->Frame(1.0f / 60.0f);
    }
    std::vector<PendingReminder> Pending() { return OpenStore()->Pending(); }
};

}  // namespace mw::test
