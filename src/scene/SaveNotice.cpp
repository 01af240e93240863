// The notice that progress is waiting to be saved, and the retries of the held writes.
#include "scene/SaveNotice.h"

#include "scene/CanvasOrder.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "scene/ScreenKit.h"

namespace mw {

namespace {

// Above the popups and the ads blocker, under an ad that is showing.

}  // namespace

void SaveNotice::Update() {
    PrefStore* store = scene().prefs();
    if (store == nullptr) return;
    if (store->PendingWrites() > 0 && time().unscaledTime >= nextTry_) {
        store->Flush();
        nextTry_ = time().unscaledTime + retrySeconds;
    }
    const PrefStore::Waiting waiting = store->WaitingFor();
    const bool shown = waiting != PrefStore::Waiting::Nothing;
    if (banner != nullptr && banner->activeSelf() != shown) banner->SetActive(shown);
    const char* line = waiting == PrefStore::Waiting::Space ? kDiskFullMessage : kMessage;
    if (shown && text != nullptr && text->text != line) text->text = line;
}

SaveNotice* AddSaveNotice(Scene& scene) {
    SceneObject* canvasObject = scene.CreateObject("SaveNoticeCanvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = canvas_order::kSaveNotice;
    canvasObject->AddComponent<CanvasScaler>();

    // Along the bottom of the safe area, over a home bar.
    Transform* safe = kit::SafeArea(scene, canvas, canvasObject->transform())->transform();
    RectTransform* strip = ui::Element(scene, "SaveNotice", safe, {0.0f, 60.0f}, {1080.0f, 80.0f});
    strip->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    strip->SetAnchoredPosition({0.0f, 60.0f});
    strip->gameObject()->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.7f};
    Text* line = ui::Label(scene, "Text", strip->gameObject()->transform(), {0.0f, 0.0f}, {1040.0f, 70.0f}, SaveNotice::kMessage, 34,
              {1.0f, 1.0f, 1.0f, 1.0f});

    auto* notice = canvasObject->AddComponent<SaveNotice>();
    notice->banner = strip->gameObject();
    notice->text = line;
    notice->banner->SetActive(false);
    return notice;
}

}  // namespace mw
