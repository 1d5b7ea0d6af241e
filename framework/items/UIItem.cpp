// UIItem: the small square view of one item, pet or scroll.
#include "framework/items/UIItem.h"

#include <cstdint>
#include <exception>
#include <glm/vec3.hpp>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "engine/async/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/config/ItemRarity.h"
#include "framework/config/ItemSpriteConfig.h"
#include "framework/config/ResourcesManager.h"
#include "framework/config/RunItemLooks.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/items/ItemViewEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/singletons/BaseMonoSingleton.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/NumberFormat.h"
#include "framework/values/TextFormat.h"

namespace Quarn::Common {

namespace {

// Paints an item, pet or scroll into a small view and later describes what it shows. The Setup
// overloads store the item or the scroll's address and fill in icon, frame and amount; ShowDesc
// chooses its text and its way of showing it from that stored state. ShowAlterFromItem repaints
// the view halfway through a turn. Tables and save are taken from the shared overrides first, then
// from the loaded resources or the current save, while scroll looks and pet skill values come
// through the function hooks of RunItemLooks.
constexpr float kTurnSeconds = 0.3f;
// Pet skills grow one step every ten levels.
constexpr std::int32_t kLevelsPerSkillStep = 10;

// One set shared by every view, built on first use. A null field means that source is looked up in
// the usual place.
UIItem::Sources& Overrides() {
    static UIItem::Sources sources;
    return sources;
}

// The loaded configuration assets, found but never created (a created one holds nothing).
const Res::ResourcesManager* Resources() {
    return Framework::BaseMonoSingleton<Res::ResourcesManager>::Instance();
}

// Looked up again at each use, so a changed override takes effect at once. The result is null when
// there is neither an override nor a loaded ResourcesManager, and callers must test for that.
const Item::ItemSpriteConfig* ItemConfig() {
    if (Overrides().itemConfig != nullptr) {
        return Overrides().itemConfig;
    }
    const Res::ResourcesManager* resources = Resources();
    return resources != nullptr ? resources->ItemConfig() : nullptr;
}

const Item::ItemSpriteConfig* FrameConfig() {
    if (Overrides().frameConfig != nullptr) {
        return Overrides().frameConfig;
    }
    const Res::ResourcesManager* resources = Resources();
    return resources != nullptr ? resources->ItemFrameConfig() : nullptr;
}

const Game::PetConfig* PetConfig() {
    if (Overrides().petConfig != nullptr) {
        return Overrides().petConfig;
    }
    const Res::ResourcesManager* resources = Resources();
    return resources != nullptr ? resources->PetConfig() : nullptr;
}

const Game::ScrollContainer* Scrolls() {
    if (Overrides().scrolls != nullptr) {
        return Overrides().scrolls;
    }
    const Res::ResourcesManager* resources = Resources();
    return resources != nullptr ? resources->ScrollContainer() : nullptr;
}

GameSave* Save() {
    return Overrides().save != nullptr ? Overrides().save : GameSaveManager::CurrentSave();
}

const Item::RunItemLooks& Looks() {
    return Item::RunItemLooks::Provided();
}

const IItemData* FindPet(const std::string& name) {
    return Item::RunItemLooks::FindPet(PetConfig(), name);
}

// A key the map does not hold counts as 0, so a pet without a row has level 0 and no experience.
std::int32_t MapValue(TextIntMap& map, const std::string& key) {
    std::int32_t value = 0;
    return map.TryGetRawValue(key, value) ? value : 0;
}

// A localized pattern filled with one text; a malformed pattern shows with the text after it.
std::string FillPattern(const std::string& key, const std::string& argument) {
    const std::string pattern = Localization::QuarnLocalization::Get(key);
    try {
        return Framework::TextFormat::Format(pattern, {argument});
    } catch (const std::invalid_argument& error) {
        Engine::Log::Error("UIItem: the text \"{}\" of {} cannot be filled: {}", pattern, key,
                           error.what());
        return pattern + " " + argument;
    }
}

void ShowTipAt(Engine::SceneObject& anchor, std::string title, std::string content,
               std::optional<QuarnItem> item) {
    Dialog::DialogManager::Instance()
        ->ShowTip(anchor, std::move(title), std::move(content), std::move(item))
        .Detach();
}

}  // namespace

// Replaces all overrides together, for every view. Only the pointers are copied, so the objects
// behind them must live as long as they stay set.
void UIItem::SetSources(const Sources& sources) {
    Overrides() = sources;
}

const UIItem::Sources& UIItem::GetSources() {
    return Overrides();
}

// Null means only that there is no table. With a table the result is the address of the entry it
// returns by reference, so it must not be kept beyond the table's life.
const IItemData* UIItem::ItemData(const std::string& name) const {
    const Item::ItemSpriteConfig* items = ItemConfig();
    if (items == nullptr) {
        Engine::Log::Error("UIItem: no item table to show {} with", name);
        return nullptr;
    }
    return &items->GetItemSetting(name, Scrolls());
}

// A view without a frame image leaves before the table is looked up, so it logs no error about a
// missing one.
void UIItem::SetFrame(const std::string& frameName) {
    if (!m_itemFrame) {
        return;
    }
    const Item::ItemSpriteConfig* frames = FrameConfig();
    if (frames == nullptr) {
        Engine::Log::Error("UIItem: no frame table for the frame {}", frameName);
        return;
    }
    m_itemFrame->SetSprite(frames->GetItemSprite(frameName, nullptr));
}

void UIItem::SetAmountVisible(bool visible) {
    if (m_itemAmount) {
        m_itemAmount->GetSceneObject().SetActive(visible);
    }
    if (m_itemAmountBg) {
        m_itemAmountBg->SetActive(visible);
    }
}

void UIItem::SetInvalidVisible(bool visible) {
    if (m_invalidObj) {
        m_invalidObj->SetActive(visible);
    }
}

// The pet table is asked first, so a name found in both is shown as a pet. If neither gives data,
// the icon is empty and the frame is that of Normal rarity. m_item is left alone, which lets
// ShowAlterFromItem paint another item while the view keeps its own.
void UIItem::ShowItem(const QuarnItem& item) {
    std::string icon;
    ItemRarity rarity = ItemRarity::Normal;
    if (const IItemData* pet = FindPet(item.ItemName())) {
        icon = pet->GetIcon();
        rarity = pet->GetItemRarity();
    } else if (const IItemData* data = ItemData(item.ItemName())) {
        icon = data->GetIcon();
        rarity = data->GetItemRarity();
    }
    if (m_itemImg) {
        m_itemImg->SetSprite(icon);
    }
    SetFrame(ToString(rarity));
    if (m_itemAmount) {
        m_itemAmount->SetText(Framework::NumberFormat::Format(item.ItemAmount(), "N0"));
    }
    SetInvalidVisible(false);
}

void UIItem::Setup(const QuarnItem& item, std::optional<std::string> itemName) {
    m_item = item;
    if (m_itemName) {
        // A missing name and an empty one are treated alike: the label is hidden rather than left
        // with old text.
        const bool named = itemName.has_value() && !itemName->empty();
        m_itemName->GetSceneObject().SetActive(named);
        if (named) {
            m_itemName->SetText(std::move(*itemName));
        }
    }
    ShowItem(item);
}

// Creates the object's button when it has none. Nothing here clears handlers added by earlier
// calls.
void UIItem::Setup(std::function<void()> onClick) {
    Engine::Button* button = GetSceneObject().GetComponent<Engine::Button>();
    if (button == nullptr) {
        button = &GetSceneObject().AddComponent<Engine::Button>();
    }
    button->onClick.Add(std::move(onClick));
}

// Shared by both scroll overloads of Setup. Only the scroll's address is kept, and ShowDesc uses
// it later, so the scroll must outlive that use. The amount starts hidden for the caller to turn
// on. Without the look hook the result is empty and the previous frame and icon stay.
std::optional<Item::ScrollLook> UIItem::ShowScroll(const Game::ScrollData& scrollData, bool bHave) {
    m_scrollData = &scrollData;
    SetAmountVisible(false);
    SetInvalidVisible(!bHave);
    if (Looks().scrollLook == nullptr) {
        Engine::Log::Error("UIItem: no run linked in to show a scroll with");
        return std::nullopt;
    }
    Item::ScrollLook look = Looks().scrollLook(scrollData);
    SetFrame(look.frame);
    if (m_itemImg) {
        m_itemImg->SetSprite(Looks().scrollIcon(scrollData));
    }
    return look;
}

void UIItem::Setup(const Game::ScrollData& scrollData, bool bHave) {
    ShowScroll(scrollData, bHave);
}

// The number is a level for scrolls with a level chain and a count of copies otherwise. At 3 the
// view shows "Lv. 3" or "x3"; at 1 it shows "Lv. 1" or no amount at all. At 0 or below the scroll
// is still drawn, but marked invalid and without an amount.
void UIItem::Setup(const Game::ScrollData& scrollData, int scrollLv) {
    const std::optional<Item::ScrollLook> look = ShowScroll(scrollData, true);
    if (scrollLv <= 0) {
        SetAmountVisible(false);
        SetInvalidVisible(true);
        return;
    }
    SetAmountVisible(true);
    // An empty look also falls through to the count form.
    if (look && look->levelChain) {
        if (m_itemAmount) {
            m_itemAmount->SetText("Lv. " + std::to_string(scrollLv));
        }
    } else if (scrollLv > 1) {
        if (m_itemAmount) {
            m_itemAmount->SetText("x" + std::to_string(scrollLv));
        }
    } else {
        SetAmountVisible(false);
    }
    SetInvalidVisible(false);
}

// Works in three steps: find the data and a possible scroll, choose title and content, then either
// open a tip or send the scroll event.
void UIItem::ShowDesc() {
    if (m_scrollData == nullptr && !m_item) {
        Engine::Log::Error("UIItem: nothing shown to describe");
        return;
    }
    // A scroll set on the view wins over an item set after it.
    const Game::ScrollData* scroll = m_scrollData;
    const IItemData* data = nullptr;
    if (scroll != nullptr) {
        if (Looks().scrollItem == nullptr) {
            Engine::Log::Error("UIItem: no run linked in to describe a scroll with");
            return;
        }
        data = &Looks().scrollItem(*scroll);
    } else {
        data = ItemData(m_item->ItemName());
        // An item's name can stand for a scroll. When the table gives one, the item is shown by
        // the scroll route below instead of with a held amount.
        if (const Item::ItemSpriteConfig* items = ItemConfig()) {
            scroll = items->GetScrollShown(m_item->ItemName(), Scrolls());
        }
    }

    std::string title;
    std::string content;
    const IItemData* pet = m_item ? FindPet(m_item->ItemName()) : nullptr;
    if (pet != nullptr) {
        title = pet->GetLocalizationName(true);
        if (m_ShowSimpleScrollDesc) {
            // A pet's row is found by its id, which is the item's name.
            const std::string& id = m_item->ItemName();
            GameSave* save = Save();
            const std::int32_t level = save != nullptr ? MapValue(save->Pet_Level, id) : 0;
            // Integer division drops the rest: level 9 gives 0 steps, level 25 gives 2.
            const std::int32_t steps = level / kLevelsPerSkillStep;
            std::optional<std::string> valueText;
            if (Looks().petSkillValue != nullptr) {
                valueText = Looks().petSkillValue(*PetConfig(), id, steps);
            }
            // The value is empty when there is no hook or when the hook finds no effect. The tip
            // still opens, with the pattern filled by an empty text.
            if (!valueText) {
                Engine::Log::Error("UIItem: the pet {} has no battle effect to describe", id);
            }
            ShowTipAt(GetSceneObject(), std::move(title),
                      FillPattern("PetSkill_" + id, valueText.value_or("")), std::nullopt);
            return;
        }
        content = pet->GetDescription();
    } else if (data != nullptr) {
        title = data->GetLocalizationName(true);
        content = data->GetDescription();
    }

    if (scroll != nullptr) {
        if (m_ShowSimpleScrollDesc) {
            ShowTipAt(GetSceneObject(), std::move(title), std::move(content), std::nullopt);
        } else {
            // The detail panel gets only the scroll, so the title and content gathered above serve
            // just the tip.
            Bus::Send<Bus::ScrollBook_ScrollViewOnly>(scroll);
        }
        return;
    }

    if (!m_item) {
        return;
    }
    const std::string& name = m_item->ItemName();
    // Stays 0 when there is no save or the name cannot be read, so the tip still opens. For a pet
    // the number is its stored experience.
    std::int64_t held = 0;
    if (GameSave* save = Save()) {
        if (pet != nullptr) {
            held = MapValue(save->Pet_Exp, name);
        } else {
            try {
                held = save->GetValue(name);
            } catch (const std::bad_cast&) {
                Engine::Log::Error("UIItem: {} is no counted resource of the save", name);
            }
        }
    }
    // The tip's item carries the amount held in the save, not the amount drawn on this view.
    ShowTipAt(GetSceneObject(), std::move(title), std::move(content),
              QuarnItem(name, Framework::Decimal(held)));
}

bool UIItem::IsAtlerItem() const {
    return m_item && m_item->AlterFromItem() != nullptr;
}

// Shows the item this one came from, then turns the view to reveal its own. The picture changes at
// 90 degrees, when the view is edge-on, and the second turn starts at 270, edge-on again. With
// delayMS 500 the first turn starts after 0.5 s, the change comes at about 0.8 s and the turn ends
// near 1.1 s.
void UIItem::ShowAlterFromItem(int delayMS) {
    if (!IsAtlerItem()) {
        Engine::Log::Error("Item is not alter from another item.");
        return;
    }
    ShowItem(*m_item->AlterFromItem());
    // The view may be destroyed during the delay or the turn, so the callback holds it weakly and
    // tests it before use.
    Engine::Ref<UIItem> self(this);
    Engine::Tweens::RotateLocalEuler(GetTransform(), glm::vec3(0.0f, 90.0f, 0.0f), kTurnSeconds)
        .SetDelay(static_cast<float>(delayMS) / 1000.0f)
        .OnComplete([self] {
            if (!self || !self->m_item) {
                return;
            }
            self->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f, 270.0f, 0.0f));
            // m_item is read when the first turn ends, so an item set in the meantime is the one
            // revealed.
            self->ShowItem(*self->m_item);
            Engine::Tweens::RotateLocalEuler(self->GetTransform(), glm::vec3(0.0f), kTurnSeconds);
        });
}

}  // namespace Quarn::Common
