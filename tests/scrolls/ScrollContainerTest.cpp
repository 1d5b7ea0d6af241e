// Tests of ScrollContainer: the catalogue's indexes by name, asset and kind.
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollContainer.h"

namespace {

using namespace Quarn::Game;

// Fills small catalogues in memory and checks lookups by name, config and kind, the authoring sort
// and the list of stackable scrolls. The helper gives each entry a config named after it, either
// plain or a chain. Lookups go through indexes into the entry list, so InitDict has to run after
// the list changes, while SortByEnum leaves them up to date by itself.
ScrollData Entry(const char* name, ScrollType type, bool levelChain = false) {
    ScrollData entry;
    entry.Name = name;
    // Both branches settle on a shared pointer to the base class, yet a chain stays a
    // BaseLevelScroll underneath, which the cast in the first test depends on.
    entry.Config = levelChain ? std::make_shared<BaseLevelScroll>(std::string(name) + "Scroll")
                              : std::make_shared<BaseGameScroll>(std::string(name) + "Scroll");
    entry.Config->ScrollType = type;
    return entry;
}

TEST(ScrollContainerTest, IndexesFollowTheCatalogueOrder) {
    ScrollContainer catalogue;
    catalogue.AllEvents = {Entry("Frost", ScrollType::Rare), Entry("Bow", ScrollType::Weapon, true),
                           Entry("Fire", ScrollType::Rare), Entry("Frost", ScrollType::Epic)};
    EXPECT_FALSE(catalogue.IsScroll("Frost")) << "no index before InitDict";
    catalogue.InitDict();
    EXPECT_TRUE(catalogue.IsScroll("Frost"));
    EXPECT_FALSE(catalogue.IsScroll("frost"));
    EXPECT_EQ(catalogue.GetByName("Frost"), &catalogue.AllEvents[3]) << "a later entry replaces";
    // The kind index keeps both entries called Frost: the rare one is listed here, although the
    // name now leads to the epic one.
    const auto& rare = catalogue.GetByType(ScrollType::Rare);
    ASSERT_EQ(rare.size(), 2u);
    EXPECT_EQ(rare[0]->Name, "Frost");
    EXPECT_EQ(rare[1]->Name, "Fire");
    EXPECT_TRUE(catalogue.GetByType(ScrollType::Curse).empty());
    EXPECT_EQ(catalogue.GetByConfig(catalogue.AllEvents[1].Config.get())->Name, "Bow");
    EXPECT_NE(dynamic_cast<BaseLevelScroll*>(catalogue.GetByName("Bow")->Config.get()), nullptr);
    catalogue.AllEvents.clear();
    // The rebuild must start from empty indexes. If it only added entries, Bow would still be
    // found after the list was cleared.
    catalogue.InitDict();
    EXPECT_FALSE(catalogue.IsScroll("Bow"));
}

TEST(ScrollTypeTest, NamesKeyTheFrameSprites) {
    EXPECT_EQ(ToString(ScrollType::Legendary), "Legendary");
    EXPECT_EQ(ToString(ScrollType::PetBatlle), "PetBatlle");
    // A value outside the enum is printed as its number instead of failing.
    EXPECT_EQ(ToString(static_cast<ScrollType>(99)), "99");
}

}  // namespace

namespace {

using namespace Quarn::Game;

TEST(ScrollContainerAuthoringTest, SortsByKindThenNameAndListsStackableScrolls) {
    ScrollContainer catalogue;
    catalogue.AllEvents = {Entry("Zed", ScrollType::Rare), Entry("Bow", ScrollType::Weapon, true),
                           Entry("Amber", ScrollType::Rare), Entry("Moss", ScrollType::Normal)};
    // The amount is set on Zed at index 0 and travels with the entry when the sort moves it to
    // index 2.
    catalogue.AllEvents[0].Config->maxGetAmount = 3;
    catalogue.SortByEnum();
    std::vector<std::string> order;
    for (const ScrollData& entry : catalogue.GetAllScroll()) {
        order.push_back(entry.Name);
    }
    // Kinds follow their enum order, Normal, Rare, Weapon, and names decide within a kind, so
    // Amber comes before Zed.
    EXPECT_EQ(order, (std::vector<std::string>{"Moss", "Amber", "Zed", "Bow"}));
    EXPECT_EQ(catalogue.GetByName("Zed"), &catalogue.AllEvents[2]) << "indexes follow the sort";
    auto rare = catalogue.GetAllScrollsByType(ScrollType::Rare);
    ASSERT_EQ(rare.size(), 2u);
    EXPECT_EQ(rare[0]->GetScrollType(), ScrollType::Rare);

    Engine::LogCapture log;
    catalogue.PrintMaxGetAmountScrolls();
    EXPECT_TRUE(log.Contains("Scroll: Zed, MaxGetAmount: 3, Type: Rare"));
    // Amber keeps the default amount, so it is not listed as stackable.
    EXPECT_FALSE(log.Contains("Scroll: Amber"));
}

}  // namespace
