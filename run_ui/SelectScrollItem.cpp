// SelectScrollItem: the offer card of one scroll; TalentScrollItem adds weapon level marks.
#include "run_ui/SelectScrollItem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/config/ItemSpriteConfig.h"
#include "framework/config/ResourcesManager.h"
#include "framework/config/ScrollHelper.h"
#include "framework/items/UIItem.h"
#include "run_ui/ScrollTexts.h"
#include "scrolls/ScrollData.h"

namespace Quarn::UI {

namespace {

// A scroll without a Config counts as Normal, so the name colour, the background frame and the
// level marks have a kind to work with.
Game::ScrollType TypeOf(const Game::ScrollData& scroll) {
    return scroll.Config ? scroll.Config->ScrollType : Game::ScrollType::Normal;
}

// Empty references are skipped, so a list may have unassigned entries.
void ShowAll(const std::vector<Engine::Ref<Engine::SceneObject>>& marks, bool show) {
    for (const auto& mark : marks) {
        if (mark) {
            mark->SetActive(show);
        }
    }
}

}  // namespace

void SelectScrollItem::Setup(const Game::ScrollData& scrollData) {
    // Clears the outline first, so a card filled again for another scroll does not still look
    // chosen.
    SetOnSelect(false);
    const Game::ScrollType type = TypeOf(scrollData);
    const Engine::Color color = Game::ScrollHelper::GetScrollTextColor(type);
    if (Common::UIItem* view = uiItem.Get()) {
        view->Setup(scrollData, true);
    }
    if (itemName) {
        itemName->SetText(ScrollDisplayName(scrollData));
        itemName->SetColor(color);
    }
    if (itemDescription) {
        itemDescription->SetText(ScrollLevelDescription(scrollData));
    }
    if (itemBG) {
        // The card's own table wins over the shared one. With neither, frames is null and the
        // background keeps the sprite it has, but it is still tinted below.
        const Item::ItemSpriteConfig* frames =
            frameConfig != nullptr ? frameConfig
            : Res::ResourcesManager::IsExist()
                ? Res::ResourcesManager::Instance()->ItemFrameConfig()
                : nullptr;
        if (frames != nullptr) {
            itemBG->SetSprite(frames->GetItemSprite(Game::ToString(type), nullptr));
        }
        // Darkened, so the card's texts read over the kind's frame.
        itemBG->SetColor(Engine::Color{color.r * 0.35f, color.g * 0.35f, color.b * 0.35f, 1.0f});
    }
}

void SelectScrollItem::Setup(std::function<void()> onSelect) {
    if (selectBtn) {
        selectBtn->onClick.Add(std::move(onSelect));
    }
}

// Acts on the button alone: the card's texts and pictures are left as they are.
void SelectScrollItem::SetBtnShow(bool isShow) {
    if (selectBtn) {
        selectBtn->SetEnabled(isShow);
    }
}

void SelectScrollItem::SetOnSelect(bool isSelect) {
    if (selectOutline) {
        selectOutline->SetActive(isSelect);
    }
}

// The shared setup runs first because it also writes the name and description; the texts passed in
// then replace them, while the kind's colour, frame and item view stay.
void TalentScrollItem::Setup(const Game::ScrollData& scrollData, int curLevel, int maxLevel,
                             const std::string& scrollName, const std::string& scrollDesc,
                             int activeTimes) {
    SelectScrollItem::Setup(scrollData);
    // Must be set before UpdateLevelIcon runs, which reads it to decide how many next marks to
    // light.
    canActiveTimes = activeTimes;
    if (itemName) {
        itemName->SetText(scrollName);
    }
    if (itemDescription) {
        itemDescription->SetText(scrollDesc);
    }
    SetLevelIcon(Game::ToString(TypeOf(scrollData)));
    UpdateLevelIcon(curLevel, maxLevel);
    SetOnSelect(false);
}

// Changes only the pictures and leaves each mark's visibility to UpdateLevelIcon. Without a
// pointConfig the marks keep the pictures they have.
void TalentScrollItem::SetLevelIcon(const std::string& typeName) {
    if (pointConfig == nullptr) {
        return;
    }
    auto paint = [](const std::vector<Engine::Ref<Engine::SceneObject>>& marks,
                    const std::string& sprite) {
        for (const auto& mark : marks) {
            // A mark may be unset or have no Image component; either way it is passed over.
            if (Engine::Image* image = mark ? mark->GetComponent<Engine::Image>() : nullptr) {
                image->SetSprite(sprite);
            }
        }
    };
    const std::string& point = pointConfig->GetItemSprite(typeName + "_Point", nullptr);
    paint(reachLevelIcon, point);
    paint(nextLevelIcon, point);
    paint(emptyLevelIcon, pointConfig->GetItemSprite(typeName + "_BG", nullptr));
}

void TalentScrollItem::HideLevelIcons() {
    ShowAll(reachLevelIcon, false);
    ShowAll(nextLevelIcon, false);
    ShowAll(emptyLevelIcon, false);
}

// The three lists are lit independently, each from its first entry, and a list shorter than the
// levels simply shows fewer marks.
void TalentScrollItem::UpdateLevelIcon(int curLevel, int maxLevel) {
    // These two lists are only switched on further down, so marks left from an earlier call have
    // to be cleared here.
    ShowAll(reachLevelIcon, false);
    ShowAll(nextLevelIcon, false);
    // One slot per level the chain has.
    for (std::size_t i = 0; i < emptyLevelIcon.size(); ++i) {
        if (emptyLevelIcon[i]) {
            emptyLevelIcon[i]->SetActive(static_cast<int>(i) < maxLevel);
        }
    }
    for (int i = 0; i < curLevel && i < static_cast<int>(reachLevelIcon.size()); ++i) {
        if (reachLevelIcon[static_cast<size_t>(i)]) {
            reachLevelIcon[static_cast<size_t>(i)]->SetActive(true);
        }
    }
    // The next marks stop at the chain's end. With curLevel 4, maxLevel 5 and canActiveTimes 2,
    // the first passes (4 < 5) and the second does not (5 < 5 fails), so one mark is lit.
    for (int i = 0; i < canActiveTimes && curLevel + i < maxLevel &&
                    i < static_cast<int>(nextLevelIcon.size());
         ++i) {
        if (nextLevelIcon[static_cast<size_t>(i)]) {
            nextLevelIcon[static_cast<size_t>(i)]->SetActive(true);
        }
    }
}

}  // namespace Quarn::UI
