// TempBuffUIItem: the icon of one timed modifier, with its radial countdown and value.
#include "run_ui/hud/TempBuffUIItem.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/config/IItemData.h"
#include "framework/config/ItemSpriteConfig.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/save/QuarnItem.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/TextFormat.h"
#include "run/BuffHelper.h"
#include "run/PetConfig.h"
#include "scrolls/BaseGameScroll.h"

namespace Quarn::UI {

namespace {

// Fills one icon from a modifier's source and keeps its countdown picture in step with the time
// fed in from outside; it runs no clock of its own. Setup comes first: it stores the source name,
// both times and the time-up callback that the later calls rely on. OnBuffTimeUpdate then redraws
// the sweep and fires the callback at zero. A press reads the stored source name, whose prefix
// decides between a pet tip and an item tip.
std::string WithoutScrollPrefix(std::string name) {
    constexpr std::string_view kPrefix = "Scroll_";
    // The search covers the whole name and repeats, so "Scroll_Scroll_Fire" becomes "Fire", and a
    // match in the middle of a name goes too.
    for (auto at = name.find(kPrefix); at != std::string::npos; at = name.find(kPrefix)) {
        name.erase(at, kPrefix.size());
    }
    return name;
}

}  // namespace

// A pet's battle effect grows one step every ten levels of the pet.
void TempBuffUIItem::ShowPetTip(Dialog::DialogManager& dialogs) {
    // OnClickBuff calls this only after matching "Pet_", so dropping 4 characters leaves the pet's
    // id and substr cannot throw.
    const Game::PetConfig::PetData* pet =
        petConfig != nullptr ? petConfig->GetPet(curSourceName.substr(4)) : nullptr;
    if (pet == nullptr) {
        return;
    }
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const std::int32_t level = save != nullptr ? save->Pet_Level.GetValueOrDefault(pet->ID) : 0;
    std::string text = Localization::QuarnLocalization::Get("PetSkill_" + pet->ID);
    if (const Game::BaseGameScroll* effect = pet->battleEffect.get()) {
        // The integer division makes the steps: level 27 gives 2 increases over the base value,
        // and levels 0 to 9 give none.
        const float value =
            effect->keyValueBase + static_cast<float>(level / 10) * effect->keyValueIncrease;
        try {
            text = Framework::TextFormat::Format(text, {Game::BuffHelper::GetBuffStringWithoutName(
                                                           effect->keyValueStrTypeRef, value)});
        } catch (const std::invalid_argument& error) {
            // The assignment never happened when Format throws, so the tip still opens with the
            // unfilled text.
            Engine::Log::Error("TempBuffUIItem: the text of PetSkill_{} cannot be filled: {}",
                               pet->ID, error.what());
        }
    }
    dialogs.ShowTip(GetSceneObject(), pet->GetLocalizationName(true), text, std::nullopt);
}

void TempBuffUIItem::Setup(const std::string& sourceName, const std::string& buffKey,
                           const std::string& sprite, const std::string& frameSprite, float time,
                           std::function<void(TempBuffUIItem*)> onTimeUp, float value) {
    curSourceName = sourceName;
    if (bottomIcon) {
        bottomIcon->SetSprite(sprite);
    }
    if (topIcon) {
        topIcon->SetSprite(sprite);
        topIcon->SetFillAmount(1.0f);
    }
    if (frame) {
        frame->GetSceneObject().SetActive(!frameSprite.empty());
        if (!frameSprite.empty()) {
            frame->SetSprite(frameSprite);
        }
    }
    // Both times must be set before UpdateIconCD, which divides one by the other. A time of 0
    // turns the full sweep set above into an empty one at once.
    remainTime = time;
    fullExistTime = time;
    UpdateIconCD();
    OnTimeUpAction = std::move(onTimeUp);
    SetValueText(buffKey, value);
}

bool TempBuffUIItem::CheckCanShowValue(const std::string& key, float value) {
    // The exact comparison works because a float holds -99999 without rounding.
    if (value == -99999.0f) {
        return false;
    }
    for (const char* hidden : {"CoolDownMultiplier", "BigArrowNeedShoot", "ThunderArrowThunderRate",
                               "ThunderSwordThunderRate"}) {
        // A match anywhere in the key hides the value, so longer keys that contain one of these
        // names are hidden as well.
        if (key.find(hidden) != std::string::npos) {
            return false;
        }
    }
    return true;
}

void TempBuffUIItem::SetValueText(const std::string& key, float value) {
    if (!valueLabel) {
        return;
    }
    // When the value is hidden the label keeps its old text, which is harmless to the display
    // because the label and its plate are switched off together.
    const bool show = CheckCanShowValue(key, value);
    if (show) {
        valueLabel->SetText(Game::BuffHelper::GetBuffStringWithoutName(key, value));
    }
    valueLabel->GetSceneObject().SetActive(show);
    if (valueBack) {
        valueBack->SetActive(show);
    }
}

void TempBuffUIItem::OnBuffTimeUpdate(float remaining) {
    remainTime = remaining;
    UpdateIconCD();
    // The callback stays set after it fires, so a further update at or below 0 calls it again
    // unless ClearCB or a new Setup has replaced it.
    if (remainTime <= 0.0f && OnTimeUpAction) {
        // The callback may return this item to its pool, which clears the callback.
        auto callback = OnTimeUpAction;
        callback(this);
    }
}

void TempBuffUIItem::UpdateIconCD() {
    // With 2.5 seconds left of 10 the upper icon is filled to 0.25.
    const float left = fullExistTime > 0.0f ? remainTime / fullExistTime : 0.0f;
    if (topIcon) {
        topIcon->SetFillAmount(left);
    }
}

void TempBuffUIItem::OnClickBuff() {
    Dialog::DialogManager* dialogs = Dialog::DialogManager::Instance();
    if (dialogs == nullptr) {
        return;
    }
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (curSourceName.rfind("Pet_", 0) == 0) {
        ShowPetTip(*dialogs);
        return;
    }
    if (itemConfig == nullptr) {
        return;
    }
    const Common::IItemData& item = itemConfig->GetItemSetting(WithoutScrollPrefix(curSourceName));
    // Addresses are compared, not contents: only the config's own fallback entry counts as
    // unknown, and it opens no tip.
    if (&item == &itemConfig->unknownItemSetting) {
        return;
    }
    dialogs->ShowTip(GetSceneObject(), item.GetLocalizationName(true), item.GetDescription(),
                     std::nullopt);
}

}  // namespace Quarn::UI
