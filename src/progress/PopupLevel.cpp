#include "progress/PopupLevel.h"

#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/PlayRequests.h"
#include "progress/LevelItem.h"
#include "screens/SoundController.h"
#include "text/Texts.h"

#include <algorithm>
#include <string>

namespace mw {

namespace {

void SetActive(SceneObject* object, bool on) {
    if (object != nullptr) object->SetActive(on);
}

}  // namespace

float PopupLevel::ViewHeight(float aspect, float canvasHeight) {
    return canvasHeight * (aspect > kTallAspect ? kViewShare : kViewShareTall);
}

void PopupLevel::Start() {
    const Screen& screen = scene().screen();
    const float aspect = static_cast<float>(screen.width) / static_cast<float>(std::max(1, screen.height));
    if (canvas != nullptr) {
        const float height = ViewHeight(aspect, canvas->rect().height);
        for (RectTransform* view : scrollView)
            if (view != nullptr) view->SetSizeDelta({view->sizeDelta().x, height});
    }
    if (!makeItem || built()) {
        if (layOut) layOut();
        return;
    }
    Texts& texts = Texts::Of(scene());
    for (size_t page = 0; page < kPages.size(); ++page) {
        for (int k = kPages[page][0]; k < kPages[page][1]; ++k) {
            LevelItem* item = makeItem(content[page]);
            if (item == nullptr) continue;
            // Made after the scene handed out its context: the item takes the list's.
            item->context = context;
            const std::string number = std::to_string(k + 1);
            // Named by its English caption, so that a script can press "LEVEL 100" in any language.
            item->gameObject()->SetName("LEVEL " + number);
            texts.Bind(item->levelTxt, "levels.caption", {{"level", number}});
            item->Id = k;
            item->gameObject()->SetActive(true);
            items_.push_back(item);
        }
    }
    if (layOut) layOut();
}

void PopupLevel::Show() {
    if (LevelController* level = peers().level.get()) level->holds.HoldPlay(PlayHold::LevelSelect);
    slide_.In(*this);
}

void PopupLevel::HideFx() {
    // Play may run as the popup slides away: the level it started is already building.
    if (LevelController* level = peers().level.get()) level->holds.ReleasePlay(PlayHold::LevelSelect);
    if (!gameObject()->activeInHierarchy()) return;
    slide_.Out(*this, [this] { Hide(); });
}

void PopupLevel::Hide() { gameObject()->SetActive(false); }

void PopupLevel::OnButtonSelect(int id) {
    if (SoundController* sound = peers().sound.get()) sound->PlaySoundClick();
    ShowPage(id);
}

// The selected mark and the tab button of a page are opposites: one is on where the other is off.
// An id outside the pages leaves no page showing.
void PopupLevel::ShowPage(int id) {
    page_ = id;
    for (size_t i = 0; i < selected.size(); ++i) SetActive(selected[i], static_cast<int>(i) == id);
    for (size_t i = 0; i < scrollView.size(); ++i)
        if (scrollView[i] != nullptr) scrollView[i]->gameObject()->SetActive(static_cast<int>(i) == id);
    for (size_t i = 0; i < btnSelect.size(); ++i) SetActive(btnSelect[i], static_cast<int>(i) != id);
}

void PopupLevel::OnButtonBack() {
    if (SoundController* sound = peers().sound.get()) sound->PlaySoundClick();
    HideFx();
    if (onBack) onBack();
}

void PopupLevel::OnDisable() {
    if (LevelController* level = peers().level.get()) level->holds.ReleasePlay(PlayHold::LevelSelect);
}

}  // namespace mw
