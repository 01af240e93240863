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
#include "text/Texts.h"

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
    if (!checkedStart_) {
        checkedStart_ = true;
        if (!store->MovedAsideTo().empty()) {
            movedAsideTo_ = store->MovedAsideTo().string();
            startMessageUntil_ = time().unscaledTime + movedAsideSeconds;
        }
    }
    const PrefStore::Waiting waiting = store->WaitingFor();
    const bool start = !movedAsideTo_.empty() && time().unscaledTime < startMessageUntil_;
    const bool shown = waiting != PrefStore::Waiting::Nothing || start;
    if (banner != nullptr && banner->activeSelf() != shown) banner->SetActive(shown);
    // Writes waiting matter more than the start's message: they are about progress being made now.
    const char* key = waiting == PrefStore::Waiting::Space ? kDiskFullKey
                      : waiting == PrefStore::Waiting::Lock ? kMessageKey
                                                            : kMovedAsideKey;
    if (shown && text != nullptr && key != shownKey_) {
        shownKey_ = key;
        Texts::Of(scene()).Bind(text, key, {{"path", movedAsideTo_}});
        // The start's message is long (it names a file): a taller strip, in smaller type.
        const bool tall = key == kMovedAsideKey;
        if (auto* strip = banner->GetComponent<RectTransform>(); strip != nullptr)
            strip->SetSizeDelta({1080.0f, tall ? 200.0f : 80.0f});
        if (auto* box = text->gameObject()->GetComponent<RectTransform>(); box != nullptr)
            box->SetSizeDelta({1040.0f, tall ? 180.0f : 70.0f});
        text->fontSize = tall ? 30 : 34;
    }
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
    // Standing on its lower edge, so that a taller strip grows upward, and above the banner
    // advertisement's strip (150 high along the screen's foot), which is drawn over everything.
    strip->SetPivot({0.5f, 0.0f});
    strip->SetAnchoredPosition({0.0f, 170.0f});
    // A line to read, never a target: the buttons under it still take their presses.
    auto* shade = strip->gameObject()->AddComponent<Image>();
    shade->color = {0.0f, 0.0f, 0.0f, 0.7f};
    shade->raycastTarget = false;
    Text* line = Localized(ui::Label(scene, "Text", strip->gameObject()->transform(), {0.0f, 0.0f}, {1040.0f, 70.0f},
                                     "", 34, {1.0f, 1.0f, 1.0f, 1.0f}),
                           SaveNotice::kMessageKey);

    auto* notice = canvasObject->AddComponent<SaveNotice>();
    notice->banner = strip->gameObject();
    notice->text = line;
    line->raycastTarget = false;
    notice->banner->SetActive(false);
    return notice;
}

}  // namespace mw
