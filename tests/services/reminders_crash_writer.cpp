// The writer that the reminder kill test stops: `reminders_crash_writer DIR` schedules the reminders
// of a pause again and again until it is killed; `reminders_crash_writer DIR
// N` replaces them once and dies by SIGKILL at the Nth notification of that change (1 ... 3).
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/services/LocalNotifications.h"
#include "services/NotificationController.h"

#include <signal.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The store, with a kill at the Nth notification sent.
class DyingService : public mw::LocalNotificationService {
public:
    DyingService(std::unique_ptr<mw::ReminderStore> store, int killAt) : store_(std::move(store)), killAt_(killAt) {}
    void CancelAllNotifications() override { store_->CancelAllNotifications(); }
    void RegisterNotificationChannel(const mw::NotificationChannel& c) override { store_->RegisterNotificationChannel(c); }
    long long SendNotification(const mw::Notification& n, const std::string& channel) override {
        if (++sent_ == killAt_) ::raise(SIGKILL);
        return store_->SendNotification(n, channel);
    }
    void Batch(const std::function<void()>& changes) override { store_->Batch(changes); }

private:
    std::unique_ptr<mw::ReminderStore> store_;
    int killAt_;
    int sent_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string error;
    auto store = mw::ReminderStore::Open(argv[1], error);
    if (!store) return 1;
    const int killAt = argc > 2 ? std::atoi(argv[2]) : 0;
    mw::Scene scene;
    auto* controller = scene.CreateObject("NotificationController")->AddComponent<mw::NotificationController>();
    controller->service = std::make_unique<DyingService>(std::move(store), killAt);
    scene.FlushNewBehaviours();
    // The channel alone: a start would also cancel the reminders the kill test put there.
    controller->androidNotificationChannel.id = mw::NotificationController::NOTIFICATION_CHANNEL_ID;
    controller->service->RegisterNotificationChannel(controller->androidNotificationChannel);
    while (true) {
        controller->RegisterNotification();
        if (killAt > 0) return 3;  // the kill did not come
    }
}
