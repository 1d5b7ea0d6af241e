// UIItem: the small square view of one item, pet or scroll.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/save/QuarnItem.h"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine

namespace Quarn::Game {
class PetConfig;
class ScrollContainer;
struct ScrollData;
}  // namespace Quarn::Game

namespace Quarn::Item {
class ItemSpriteConfig;
struct ScrollLook;
}  // namespace Quarn::Item

namespace Quarn::Common {

class GameSave;
class IItemData;

/// Shows one item, pet or scroll wherever rewards, prices, inventories and choices are listed:
/// an icon in a frame chosen by rarity (or scroll kind), an amount or level text, an optional
/// name label and a not-owned mark. ShowDesc opens a description of what it shows (a scroll
/// set on it wins over an item), ShowAlterFromItem flips from the item the shown one was
/// converted from to the shown one.
///
/// Display data comes from the configuration assets (ResourcesManager) unless SetSources names
/// other tables; without a table the view shows no icon or frame and logs a console error.
/// Scrolls and pets are the run's: what they show comes from the run (RunItemLooks). A scroll
/// shown is held by reference: catalogue entries live as long as the app. Main thread.
class UIItem : public Engine::Component {
public:
    /// The tables a view reads; each null entry falls back to the configuration assets'.
    struct Sources {
        const Item::ItemSpriteConfig* itemConfig = nullptr;
        const Item::ItemSpriteConfig* frameConfig = nullptr;
        const Game::PetConfig* petConfig = nullptr;
        const Game::ScrollContainer* scrolls = nullptr;
        /// The save whose pet levels and held amounts descriptions show (null: the keeper's).
        GameSave* save = nullptr;
    };

    // --- set by the widget's template ------------------------------------------------------
    Engine::Ref<Engine::Image> m_itemFrame;
    Engine::Ref<Engine::Image> m_itemImg;
    Engine::Ref<Engine::SceneObject> m_focus;
    Engine::Ref<Engine::Text> m_itemAmount;
    /// Optional: the plate the amount is drawn on, shown and hidden with it.
    Engine::Ref<Engine::SceneObject> m_itemAmountBg;
    Engine::Ref<Engine::Image> m_itemLabelBg;
    Engine::Ref<Engine::Text> m_itemLabel;
    /// The optional name label (may be absent).
    Engine::Ref<Engine::Text> m_itemName;
    /// The not-owned mark (may be absent).
    Engine::Ref<Engine::SceneObject> m_invalidObj;
    /// Descriptions as plain tooltips (and the pet skill text for pets).
    bool m_ShowSimpleScrollDesc = false;

    /// Tables to read instead of the configuration assets' (tests, tools).
    static void SetSources(const Sources& sources);
    /// The tables set by SetSources.
    static const Sources& GetSources();

    /// Shows an item with the name label text itemName (none or empty hides the label).
    void Setup(const QuarnItem& item, std::optional<std::string> itemName = std::nullopt);
    /// Makes the whole widget a button that calls onClick (each call adds one more listener).
    void Setup(std::function<void()> onClick);
    /// Shows a scroll, with the not-owned mark when bHave is false.
    void Setup(const Game::ScrollData& scrollData, bool bHave);
    /// Shows a scroll with its book level or count (0 or less: not owned).
    void Setup(const Game::ScrollData& scrollData, int scrollLv);
    /// Sets the simple-description mode.
    void SetScrollDescSimple(bool isSimple) { m_ShowSimpleScrollDesc = isSimple; }
    /// Opens the description of what is shown: a tooltip at the view, or for a scroll outside
    /// simple mode the bus event "ScrollBook_ScrollViewOnly" [const Game::ScrollData*].
    void ShowDesc();
    /// Flips from the item the shown item was converted from to the shown item after delayMS.
    void ShowAlterFromItem(int delayMS);
    /// Whether the shown item was converted from another one.
    bool IsAtlerItem() const;

    /// The item shown, or none.
    const std::optional<QuarnItem>& Item() const { return m_item; }
    /// The scroll shown, or null.
    const Game::ScrollData* ScrollShown() const { return m_scrollData; }

private:
    void ShowItem(const QuarnItem& item);
    /// Shows the scroll's frame and icon; none (after a console error) without a run.
    std::optional<Item::ScrollLook> ShowScroll(const Game::ScrollData& scrollData, bool bHave);
    void SetFrame(const std::string& frameName);
    void SetAmountVisible(bool visible);
    void SetInvalidVisible(bool visible);
    const Common::IItemData* ItemData(const std::string& name) const;

    std::optional<QuarnItem> m_item;
    const Game::ScrollData* m_scrollData = nullptr;
};

}  // namespace Quarn::Common
