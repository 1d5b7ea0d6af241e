// Tests of the item view: what items, pets and scrolls show, descriptions and the flip.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/config/ItemSpriteConfig.h"
#include "framework/dialogs/UITooltip.h"
#include "framework/events/SubscriptionList.h"
#include "framework/items/UIItem.h"
#include "run/PetConfig.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/ScrollContainer.h"
#include "tests/framework/dialogs/DialogFixture.h"

namespace Quarn::Testing {
namespace {

using Common::ItemRarity;
using Common::QuarnItem;
using Common::UIItem;
using Framework::Decimal;
using Item::ItemSpriteConfig;

// Exercises the item view against small tables built in memory. The fixture hands pointers to
// those tables to the view class as shared static state, instantiates the view from its template,
// and takes the pointers back at the end. A test calls one of the Setup overloads and reads the
// widgets directly. Descriptions leave the view by two routes: an event on the bus, which a
// recorder collects, or a tooltip that appears some frames later and has to be waited for.
ItemSpriteConfig::ItemSetting Entry(std::string key, std::string image, ItemRarity rarity) {
    ItemSpriteConfig::ItemSetting entry;
    entry.itemID = std::move(key);
    entry.itemImg = std::move(image);
    entry.itemRarity = rarity;
    return entry;
}

/// Records the scroll detail requests the views send.
struct ScrollViewRecorder {
    std::vector<const Game::ScrollData*> scrolls;
    void OnView(Event::EventArgs& args) {
        // The pointer form of any_cast gives null for another type instead of throwing. A request
        // with a missing or wrong argument is thus recorded as null and still counts. The type
        // must match exactly, const included.
        auto* scroll = args.empty() ? nullptr : std::any_cast<const Game::ScrollData*>(&args[0]);
        scrolls.push_back(scroll != nullptr ? *scroll : nullptr);
    }
};

class UIItemTest : public DialogFixture {
protected:
    UIItemTest() {
        items_.items = {Entry("Currency_Gold", "icons/gold", ItemRarity::Normal),
                        Entry("Currency_Gem", "icons/gem", ItemRarity::Epic)};
        items_.unknownItemSetting = Entry("Item_Unknown", "icons/unknown", ItemRarity::Normal);
        // Frames are looked up by name: the first four serve item rarities, the last two are the
        // types of the scrolls below.
        for (const char* frame :
             {"Normal", "Rare", "Epic", "Legendary", "Arrow", "Weapon_MultiArrow"}) {
            frames_.items.push_back(
                Entry(frame, std::string("frames/") + frame, ItemRarity::Normal));
        }
        frames_.unknownItemSetting = Entry("Unknown", "frames/unknown", ItemRarity::Normal);

        Game::TableSource source("scroll_container.json");
        // The two scrolls differ in their class as well as their type. The second is a level
        // scroll, which is why its amount reads "Lv. 3" where the first reads "x3".
        scrolls_ = Game::ScrollContainer::Load(nlohmann::ordered_json::parse(R"({
            "AllEvents": [
                {"Name": "Arrow_Split", "Icon": "scrolls/split", "Config": {"ScrollType": "Arrow"}},
                {"Name": "Multi", "Icon": "scrolls/multi",
                 "Config": {"ScrollType": "Weapon_MultiArrow", "class": "BaseLevelScroll"}}
            ]})"),
                                               source);
        scrolls_.InitDict();

        Game::PetConfig::PetData cat;
        cat.ID = "Cat";
        cat.rarity = ItemRarity::Rare;
        cat.pet2DImg = "pets/cat";
        auto effect = std::make_shared<Game::BaseGameScroll>("CatScroll");
        effect->keyValueStrTypeRef = "CritRate";
        // The skill value starts at 0.1 and grows by 0.05 a step, which the pet skill test reads
        // back as 10%, 15% and 20%.
        effect->keyValueBase = 0.1f;
        effect->keyValueIncrease = 0.05f;
        cat.battleEffect = effect;
        pets_.PetDatas.push_back(cat);

        // The view class keeps these pointers beyond a single view, so the tables must stay alive
        // until the destructor replaces them.
        UIItem::SetSources({&items_, &frames_, &pets_, &scrolls_, nullptr});
        subscriptions_.Add(
            Bus().Subscribe("ScrollBook_ScrollViewOnly", &views_, &ScrollViewRecorder::OnView));
    }
    ~UIItemTest() override {
        subscriptions_.Clear();
        // Without this the static sources would still point into this fixture when the next test
        // runs.
        UIItem::SetSources({});
    }

    // The scene owns the view, so the reference is good only while its object lives. The template
    // must carry a UIItem, as the result is used unchecked.
    UIItem& MakeView() {
        Engine::SceneObject* made = templates_.Find("UIItem")->Instantiate(world_, sceneCanvas_);
        return *made->GetComponent<UIItem>();
    }
    // Gives the container's own entry and no copy, so tests can compare its address with the one
    // sent over the bus. The name must exist.
    const Game::ScrollData& Scroll(const char* name) { return *scrolls_.GetByName(name); }
    static std::string Icon(const UIItem& view) { return view.m_itemImg->SpriteKey(); }
    static std::string FrameOf(const UIItem& view) { return view.m_itemFrame->SpriteKey(); }
    static bool AmountShown(const UIItem& view) {
        return view.m_itemAmount->GetSceneObject().ActiveSelf();
    }
    /// The tooltip after the view asked for one.
    Dialog::UITooltip* ShownTooltip() {
        // A tooltip does not open within the call that asks for it, so frames are run until one is
        // there or the limit is reached. The result is null if none came, and callers assert on
        // that first.
        driver_.RunUntil([this] { return manager_->CurrentTooltip() != nullptr; }, 10);
        Engine::SceneObject* current = manager_->CurrentTooltip();
        return current != nullptr ? current->GetComponent<Dialog::UITooltip>() : nullptr;
    }

    ItemSpriteConfig items_;
    ItemSpriteConfig frames_;
    Game::ScrollContainer scrolls_;
    Game::PetConfig pets_;
    ScrollViewRecorder views_;

    // Declared after the recorder, so the handles are destroyed before the object they call.
    Quarn::Event::SubscriptionList subscriptions_;
};

TEST_F(UIItemTest, AnItemShowsItsIconFrameAndGroupedAmount) {
    struct Case {
        const char* name;
        long long amount;
        const char* icon;
        const char* frame;
        const char* text;
    };
    const Case cases[] = {
        {"Currency_Gold", 1234567, "icons/gold", "frames/Normal", "1,234,567"},
        {"Currency_Gem", 5, "icons/gem", "frames/Epic", "5"},
        {"Cat", 1, "pets/cat", "frames/Rare", "1"},             // a pet by its own row
        {"Nothing", 0, "icons/unknown", "frames/Normal", "0"},  // the unknown entry
    };
    UIItem& view = MakeView();
    // One view serves all the cases, so each Setup also has to replace what the case before it
    // left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Switched on by hand, so the check below proves that Setup hides the mark rather than
        // finding it hidden.
        view.m_invalidObj->SetActive(true);
        view.Setup(QuarnItem(c.name, Decimal(static_cast<std::int64_t>(c.amount))));
        EXPECT_EQ(Icon(view), c.icon);
        EXPECT_EQ(FrameOf(view), c.frame);
        EXPECT_EQ(view.m_itemAmount->GetText(), c.text);
        EXPECT_FALSE(view.m_invalidObj->ActiveSelf());
    }
}

TEST_F(UIItemTest, WithoutTheTablesAViewLogsAndShowsNoPicture) {
    UIItem::SetSources({});  // and no configuration assets are loaded in this world
    Engine::LogCapture log;
    UIItem& view = MakeView();
    view.Setup(QuarnItem("Currency_Gold", Decimal(7)));
    // At least one error is asked for, since the missing icon and the missing frame may each be
    // reported.
    EXPECT_GE(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_EQ(Icon(view), "");
    EXPECT_EQ(view.m_itemAmount->GetText(), "7") << "the amount still shows";
}

TEST_F(UIItemTest, TheNameLabelShowsOnlyWithAName) {
    UIItem& view = MakeView();
    view.Setup(QuarnItem("Currency_Gold", Decimal(1)), std::string("Gold"));
    EXPECT_TRUE(view.m_itemName->GetSceneObject().ActiveSelf());
    EXPECT_EQ(view.m_itemName->GetText(), "Gold");
    // The label is visible with "Gold" at this point. An absent name and an empty one must both
    // hide it again.
    for (const std::optional<std::string>& none :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        view.Setup(QuarnItem("Currency_Gold", Decimal(1)), none);
        EXPECT_FALSE(view.m_itemName->GetSceneObject().ActiveSelf());
    }
}

TEST_F(UIItemTest, AScrollShowsItsLevelOrCountOrTheNotOwnedMark) {
    struct Case {
        const char* scroll;
        int level;
        bool amountShown;
        // Null where the label is hidden; its text is then left unchecked, as it may still be that
        // of an earlier case.
        const char* text;
        bool notOwned;
    };
    // Zero and negative levels count as not owned. A single ordinary scroll shows no number, while
    // a level scroll shows its level even at 1.
    const Case cases[] = {
        {"Multi", 3, true, "Lv. 3", false},  // a weapon level chain counts levels
        {"Multi", 1, true, "Lv. 1", false},        {"Arrow_Split", 3, true, "x3", false},
        {"Arrow_Split", 1, false, nullptr, false}, {"Arrow_Split", 0, false, nullptr, true},
        {"Multi", -2, false, nullptr, true},
    };
    UIItem& view = MakeView();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scroll) + " " + std::to_string(c.level));
        view.Setup(Scroll(c.scroll), c.level);
        EXPECT_EQ(AmountShown(view), c.amountShown);
        if (c.text != nullptr) {
            EXPECT_EQ(view.m_itemAmount->GetText(), c.text);
        }
        EXPECT_EQ(view.m_invalidObj->ActiveSelf(), c.notOwned);
        EXPECT_EQ(Icon(view), Scroll(c.scroll).Icon);
    }
    // The last case was "Multi", so the view still carries that scroll's frame.
    EXPECT_EQ(FrameOf(view), "frames/Weapon_MultiArrow") << "a scroll's frame follows its kind";

    // The bool overload says only whether the scroll is owned. False has the same effect as level
    // 0 above: the mark shows and the amount is hidden.
    view.Setup(Scroll("Arrow_Split"), false);
    EXPECT_TRUE(view.m_invalidObj->ActiveSelf());
    EXPECT_FALSE(AmountShown(view));
    view.Setup(Scroll("Arrow_Split"), true);
    EXPECT_FALSE(view.m_invalidObj->ActiveSelf());
}

TEST_F(UIItemTest, AScrollShownBeforeAnItemStillOpensItsDescription) {
    UIItem& view = MakeView();
    view.Setup(Scroll("Arrow_Split"), 2);
    // The item replaces the picture, yet the view still remembers the scroll, and the description
    // below follows the scroll.
    view.Setup(QuarnItem("Currency_Gold", Decimal(10)));
    EXPECT_EQ(Icon(view), "icons/gold");
    view.ShowDesc();
    ASSERT_EQ(views_.scrolls.size(), 1u);
    EXPECT_EQ(views_.scrolls[0], &Scroll("Arrow_Split"));
    // Gives a tooltip time to open, so that finding none means none was asked for.
    Frames(3);
    EXPECT_EQ(manager_->CurrentTooltip(), nullptr) << "the detail panel, not a tooltip";

    view.SetScrollDescSimple(true);
    view.ShowDesc();
    // Still the one request from before: in simple mode the scroll is not sent over the bus.
    EXPECT_EQ(views_.scrolls.size(), 1u);
    Dialog::UITooltip* tip = ShownTooltip();
    ASSERT_NE(tip, nullptr) << "simple mode shows a plain tooltip";
    EXPECT_FALSE(tip->m_itemRoot->ActiveSelf());
}

TEST_F(UIItemTest, AnItemDescriptionShowsTheHeldAmount) {
    // The save holds 1234 while the view shows 5, so "Held: 1,234" can only come from the save.
    Save().SetValue("Currency_Gold", 1234, "Test");
    UIItem& view = MakeView();
    view.Setup(QuarnItem("Currency_Gold", Decimal(5)));
    view.ShowDesc();
    Dialog::UITooltip* tip = ShownTooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(tip->titleText->GetText().find("Gold"), std::string::npos);
    EXPECT_EQ(tip->contentText->GetText(), "Shiny coins");
    EXPECT_TRUE(tip->m_itemRoot->ActiveSelf());
    EXPECT_EQ(tip->m_itemAmount->GetText(), "Held: 1,234");
}

TEST_F(UIItemTest, APetSkillGrowsOneStepEveryTenLevels) {
    struct Case {
        int level;  // -1: the pet is not in the save at all
        const char* content;
    };
    // Whole tens of the level count as steps: 9 gives none (10%), 19 gives one (10% + 5%), 20
    // gives two (10% + 10%). A pet missing from the save is described like one below level ten.
    const Case cases[] = {
        {-1, "Crit +10%"},
        {9, "Crit +10%"},
        {19, "Crit +15%"},
        {20, "Crit +20%"},
    };
    UIItem& view = MakeView();
    view.SetScrollDescSimple(true);
    view.Setup(QuarnItem("Cat", Decimal(1)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        if (c.level >= 0) {
            // The first level for the pet is added as a new entry; 19 and 20 then update it.
            if (Save().Pet_Level.ContainsKey("Cat")) {
                Save().Pet_Level.Update("Cat", c.level);
            } else {
                Save().Pet_Level.Add("Cat", c.level);
            }
        }
        view.ShowDesc();
        Dialog::UITooltip* tip = ShownTooltip();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->contentText->GetText(), c.content);
        EXPECT_NE(tip->titleText->GetText().find("Cat"), std::string::npos);
        EXPECT_FALSE(tip->m_itemRoot->ActiveSelf());
        // The old tooltip has to be gone before the next case, or ShownTooltip would find it at
        // once and return the former text.
        manager_->CurrentTooltip()->Destroy();
        Frame();
    }
}

TEST_F(UIItemTest, APetDescriptionOutsideSimpleModeShowsItsExperience) {
    // For a pet the amount held is its experience in the save, 250, and not the 1 that the view
    // was set up with.
    Save().Pet_Exp.Add("Cat", 250);
    UIItem& view = MakeView();
    view.Setup(QuarnItem("Cat", Decimal(1)));
    view.ShowDesc();
    Dialog::UITooltip* tip = ShownTooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->contentText->GetText(), "A quick cat");
    EXPECT_EQ(tip->m_itemAmount->GetText(), "Held: 250");
}

TEST_F(UIItemTest, APressDescribesTheItemAndEverySetupOfAClickAddsOneMoreListener) {
    UIItem& view = MakeView();
    view.Setup(QuarnItem("Cat", Decimal(1)));
    auto* button = view.GetSceneObject().GetComponent<Engine::Button>();
    ASSERT_NE(button, nullptr) << "the template's view takes a press";
    int presses = 0;
    // This overload adds a listener and replaces none, so after two calls a single click raises
    // the count to 2. The button of the template is reused, and the description listener stays
    // too.
    view.Setup([&presses] { ++presses; });
    view.Setup([&presses] { ++presses; });
    EXPECT_EQ(view.GetSceneObject().GetComponents<Engine::Button>().size(), 1u);
    button->Click();
    EXPECT_EQ(presses, 2);
    Dialog::UITooltip* tip = ShownTooltip();
    ASSERT_NE(tip, nullptr) << "the press opened the description";
    EXPECT_EQ(tip->contentText->GetText(), "A quick cat");
}

TEST_F(UIItemTest, TheFlipShowsTheFormerItemThenTurnsToTheShownOne) {
    UIItem& view = MakeView();
    {
        Engine::LogCapture log;
        view.Setup(QuarnItem("Currency_Gold", Decimal(3)));
        EXPECT_FALSE(view.IsAtlerItem());
        // The item was set up without a former one, so there is nothing to flip from: one error is
        // logged and the picture stays.
        view.ShowAlterFromItem(0);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("Item is not alter from another item."));
        EXPECT_EQ(Icon(view), "icons/gold") << "nothing changes";
    }

    // The first pair is the item finally shown, 40 gold, and the second the one it came from, 2
    // gems.
    view.Setup(QuarnItem("Currency_Gold", Decimal(40), "Currency_Gem", Decimal(2)));
    ASSERT_TRUE(view.IsAtlerItem());
    view.ShowAlterFromItem(500);
    EXPECT_EQ(Icon(view), "icons/gem") << "the former item first";
    EXPECT_EQ(view.m_itemAmount->GetText(), "2");
    // With the argument 500 the change of picture falls between 0.7 and 0.85 seconds after the
    // call; the two runs stop on either side of it.
    driver_.RunSeconds(0.7);
    EXPECT_EQ(Icon(view), "icons/gem") << "still turning away";
    driver_.RunSeconds(0.15);
    EXPECT_EQ(Icon(view), "icons/gold") << "turned edge-on: the shown item";
    EXPECT_EQ(view.m_itemAmount->GetText(), "40");
    driver_.RunSeconds(0.5);
    // Brings the angle into the range from 0 to 360, so a tiny turn to either side passes: 0.2
    // stays 0.2, and -0.2 becomes 359.8.
    const float yaw = std::fmod(view.GetTransform().LocalEulerAngles().y + 360.0f, 360.0f);
    EXPECT_TRUE(yaw < 0.5f || yaw > 359.5f) << "faces front again: " << yaw;
}

}  // namespace
}  // namespace Quarn::Testing
