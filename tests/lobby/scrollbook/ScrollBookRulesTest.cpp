// The scroll book's rules on a save: presets, slot states, unlock prices and speed-ups,
// equipping, and levelling with copies, with damaged saves mended instead of misread.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "framework/save/GameSave.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"
#include "scrolls/core/ScrollBookPresetRules.h"

namespace Quarn::Game::Testing {
namespace {

namespace Book = ScrollBook;
using Book::SlotState;

// Checks the scroll book's rules as plain functions on a save, without an app or a scene. The
// fixture holds what the rules take as arguments: a small catalogue, four slot settings and a save
// with its presets set up. Tests change the save through the rules or directly, then read the slot
// states back, which are worked out anew from the save on each call. A preset maps slot numbers to
// scroll names: a key that is present means the slot is open, and an empty text means nothing is
// equipped in it.
class ScrollBookRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Add("Swift", ScrollType::Normal);
        Add("Keen", ScrollType::Normal);
        Add("Gleam", ScrollType::Rare);
        Add("Ember", ScrollType::Epic);
        // Has to follow the additions, because lookups by name find just what was there when it
        // ran; a test that adds another scroll calls it again.
        catalogue.InitDict();
        // A slot's number is its position here and the second value is its unlock time in seconds.
        // The two Normal slots stand next to each other so that one can block the other.
        settings = {{ScrollType::Normal, 600},
                    {ScrollType::Normal, 3600},
                    {ScrollType::Rare, 7200},
                    {ScrollType::Epic, 14400}};
        // The older equip map is still empty, so the presets come out without an open slot and the
        // tests start from a locked book.
        save.SetupScrollBookPresets(Common::GameSave::kScrollBookPresetCount);
    }
    // Builds an entry whose value is 1.0 at level 1 and grows by 0.5 a level, so level 3 gives
    // 2.0. The save's maps are keyed by the plain name, not by the asset's name with its suffix.
    // The default highest level of 11 is one the book table covers.
    void Add(const std::string& name, ScrollType type, int maxLevel = 11) {
        ScrollData entry;
        entry.Name = name;
        entry.Config = std::make_shared<BaseGameScroll>(name + "Scroll");
        entry.Config->ScrollType = type;
        entry.Config->maxUpgradeLevel = maxLevel;
        entry.Config->keyValueBase = 1.0f;
        entry.Config->keyValueIncrease = 0.5f;
        catalogue.AllEvents.push_back(std::move(entry));
    }
    // The name must have been added and the dictionary built since, as the result is dereferenced
    // directly.
    const ScrollData& Entry(const std::string& name) { return *catalogue.GetByName(name); }
    // Judges the slot in whichever preset the save has selected at the moment of the call.
    SlotState State(int slot) { return Book::EvaluateSlot(save, settings, slot, &catalogue).state; }
    // Overwrites both records instead of adding to them. Level 0 with copies is a scroll that is
    // not owned yet but can be unlocked.
    void Own(const std::string& name, int level, int copies = 0) {
        save.ScrollBook_ScrollLevel.Set(name, level);
        save.ScrollBook_ScrollExp.Set(name, copies);
    }

    ScrollContainer catalogue;
    std::vector<ScrollSlotSetting> settings;
    Common::GameSave save;
};

TEST(ScrollBookPresetSetupTest, OlderEquipMapBecomesPresetZeroAndTheOthersOpenTheSameSlots) {
    Common::GameSave save;
    // The older map has slot 0 open with a scroll and slot 1 open but empty. Preset 0 takes both
    // as they are; the other two take the keys with empty texts.
    save.ScrollBook_SlotEquipKey.Set(0, std::string("Swift"));
    save.ScrollBook_SlotEquipKey.Set(1, std::string(""));
    save.SetupScrollBookPresets(3);
    ASSERT_EQ(save.ScrollBook_Preset.size(), 3u);
    EXPECT_EQ(save.ScrollBook_Preset[0]->GetValueOrDefault(0), std::string("Swift"));
    for (int preset = 1; preset < 3; ++preset) {
        EXPECT_EQ(save.ScrollBook_Preset[preset]->keyList, (std::vector<std::int32_t>{0, 1}));
        EXPECT_TRUE(Book::IsEmptySlot(*save.ScrollBook_Preset[preset], 0));
    }
    // A change made after the first setup: a second setup that copied the older map again would
    // wipe it.
    save.ScrollBook_Preset[1]->Set(0, std::string("Keen"));
    save.SetupScrollBookPresets(3);  // later starts change nothing
    EXPECT_EQ(save.ScrollBook_Preset[1]->GetValueOrDefault(0), std::string("Keen"));

    Common::GameSave fresh;
    fresh.UpdateSaveVersion();  // what the keeper runs on every record it creates or reads
    ASSERT_EQ(fresh.ScrollBook_Preset.size(),
              static_cast<std::size_t>(Common::GameSave::kScrollBookPresetCount));
    EXPECT_TRUE(fresh.ScrollBook_Preset_FirstTimeInit.Value());
    // Without an older map there is nothing to copy, so the presets exist but have no open slot.
    EXPECT_EQ(fresh.ScrollBook_Preset[2]->Count(), 0);
}

TEST_F(ScrollBookRulesTest, ADamagedPresetSelectionFallsBackToAPresetThatExists) {
    struct Case {
        const char* what;
        std::int32_t index;
        bool emptyList;
        bool nullPreset;
    };
    // With three presets the valid indices are 0 to 2. The last case has a valid index that points
    // at a preset which is gone.
    const Case cases[] = {{"negative index", -1, false, false},
                          {"index past the list", 7, false, false},
                          {"no presets at all", 0, true, false},
                          {"a missing preset", 2, false, true}};
    for (const Case& c : cases) {
        Common::GameSave damaged;
        damaged.ScrollBook_SlotEquipKey.Set(0, std::string("Swift"));
        damaged.SetupScrollBookPresets(3);
        // The damage is done after the setup, which would otherwise build the presets properly.
        if (c.emptyList) {
            damaged.ScrollBook_Preset.clear();
        }
        if (c.nullPreset) {
            damaged.ScrollBook_Preset[2].reset();
        }
        damaged.ScrollBook_Preset_CurrentIdx.SetValue(c.index);
        Engine::LogCapture log;
        Common::IntTextMap& preset = Book::SelectedPreset(damaged);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[ScrollBook]")) << c.what;
        // The mended index must be written back to the save, not just used for this one call.
        const std::int32_t now = damaged.ScrollBook_Preset_CurrentIdx.Value();
        ASSERT_GE(now, 0) << c.what;
        ASSERT_LT(static_cast<std::size_t>(now), damaged.ScrollBook_Preset.size()) << c.what;
        // Compares addresses: the result must be the preset inside the save, since a change made
        // to a copy would be lost.
        EXPECT_EQ(&preset, damaged.ScrollBook_Preset[static_cast<std::size_t>(now)].get())
            << c.what;
        // For the emptied list, slot 0 is left just in the older equip map, so the rebuilt presets
        // must have taken it from there.
        EXPECT_TRUE(preset.ContainsKey(0)) << c.what << ": the open slots stay open";
    }
}

TEST_F(ScrollBookRulesTest, ANewSaveHasEveryKindsFirstSlotLockedAndTheNextOfTheSameKindBlocked) {
    // Slot 1 is blocked because slot 0, of the same kind, is still locked. Slots 2 and 3 each
    // follow a slot of another kind and can be unlocked straight away.
    EXPECT_EQ(State(0), SlotState::Locked);
    EXPECT_EQ(State(1), SlotState::LockedAndBlocked);
    EXPECT_EQ(State(2), SlotState::Locked) << "its kind differs from the slot before";
    EXPECT_EQ(State(3), SlotState::Locked);
    Book::UnlockSlot(save, 0);
    EXPECT_EQ(State(0), SlotState::Unlocked);
    EXPECT_EQ(State(1), SlotState::Locked);
    for (const auto& preset : save.ScrollBook_Preset) {
        EXPECT_TRUE(Book::IsEmptySlot(*preset, 0)) << "an unlock opens the slot in every preset";
    }
    // Takes the duration and then the current time, so this unlock ends at 1000 + 3600 = 4600.
    Book::StartTimeUnlock(save, 1, 3600, 1000);
    EXPECT_EQ(State(1), SlotState::Unlocking);
    // The card changes the outcome of the evaluation, not the record: slot 1 reads as open while
    // its timed unlock is still stored.
    save.Card_Lifetime.Set(1, "test");
    EXPECT_EQ(State(1), SlotState::Unlocked) << "the lifetime card opens every slot";
    EXPECT_EQ(save.ScrollBook_UnlockingIdx.Value(), 1) << "the stored unlock stays as it was";
}

TEST_F(ScrollBookRulesTest, GemPricesAreCeilingsOfTheTimeLeft) {
    // The rate is in gems a minute and the time in seconds: 7200 s are 120 minutes, at 0.5 that is
    // 60. One second at 2.0 comes to about 0.03 and is rounded up to 1, so a remainder is not
    // free.
    EXPECT_EQ(Book::UnlockGemPrice(0.5f, 7200), 60);
    EXPECT_EQ(Book::SpeedUpGemPrice(2.0f, 1800), 60);
    EXPECT_EQ(Book::SpeedUpGemPrice(2.0f, 1), 1);
    EXPECT_EQ(Book::UnlockGemPrice(0.5f, 600), 5);
}

TEST_F(ScrollBookRulesTest, AdvertisementsTakeAnHourEachAndTheLimitIsCheckedWhenTheRewardArrives) {
    // Ends at 1000 + 18000 = 19000. Four rewards of 3600 bring it to 4600, still an hour past the
    // start, so it is the limit that refuses the fifth and not a finished unlock.
    Book::StartTimeUnlock(save, 2, 5 * 3600, 1000);
    for (int i = 0; i < Book::kAdSpeedUps; ++i) {
        EXPECT_TRUE(Book::AdSpeedUp(save, 2));
    }
    EXPECT_EQ(save.ScrollBook_UnlockingTimestamp.Value(), 1000 + 3600);
    Engine::LogCapture log;
    EXPECT_FALSE(Book::AdSpeedUp(save, 2)) << "a fifth reward arriving late";
    EXPECT_FALSE(Book::AdSpeedUp(save, 3)) << "a reward for a slot that is not unlocking";
    // A refused reward leaves both the count and the end time as they were.
    EXPECT_EQ(save.ScrollBook_UnlockingSpeedUpTimes.Value(), 4);
    EXPECT_EQ(save.ScrollBook_UnlockingTimestamp.Value(), 1000 + 3600);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no more"));
    // Completing the unlock sets the index to -1, which matches no slot, so a reward that arrives
    // afterwards is refused.
    Book::UnlockSlot(save, 2);
    EXPECT_EQ(save.ScrollBook_UnlockingIdx.Value(), -1);
    EXPECT_FALSE(Book::AdSpeedUp(save, 2)) << "after the unlock completed";
}

TEST_F(ScrollBookRulesTest, EquippingTakesTheFirstFreeOpenSlotOfTheScrollsKind) {
    Book::UnlockSlot(save, 0);
    Own("Swift", 1);
    Own("Gleam", 2);
    // Slot 0 is open and fits Keen's kind, so it is the missing ownership that refuses it.
    EXPECT_EQ(Book::Equip(save, settings, Entry("Keen")).result, Book::EquipResult::NotOwned);
    EXPECT_EQ(Book::Equip(save, settings, Entry("Gleam")).result, Book::EquipResult::NoValidSlot)
        << "the only open slot is a Normal one";
    const Book::EquipOutcome swift = Book::Equip(save, settings, Entry("Swift"));
    EXPECT_EQ(swift.result, Book::EquipResult::Equipped);
    EXPECT_EQ(swift.slot, 0);
    EXPECT_EQ(Book::Equip(save, settings, Entry("Swift")).result,
              Book::EquipResult::AlreadyEquipped);
    EXPECT_EQ(State(0), SlotState::Selected);
    // Returns the slot that was emptied, or nothing when the scroll is not in the preset, as the
    // second call shows.
    EXPECT_EQ(Book::Unequip(save, "Swift"), 0);
    EXPECT_EQ(State(0), SlotState::Unlocked) << "the slot stays open and empty";
    EXPECT_EQ(Book::Unequip(save, "Swift"), std::nullopt);
    // Unlocking opened slot 0 in this preset too, so the scroll can be equipped here without
    // another unlock.
    save.ScrollBook_Preset_CurrentIdx.SetValue(1);
    EXPECT_EQ(Book::Equip(save, settings, Entry("Swift")).slot, 0) << "each preset on its own";
}

TEST_F(ScrollBookRulesTest, UnlockingCostsCopiesAndEachLevelTheCopiesOfItsRow) {
    // Nothing is stored for Ember yet, which counts as level 0 with no copies; the first level
    // costs one.
    EXPECT_EQ(Book::Upgrade(save, catalogue, Entry("Ember")), Book::UpgradeResult::NotEnoughCopies);
    Own("Ember", 0, 1);
    EXPECT_EQ(Book::Upgrade(save, catalogue, Entry("Ember")), Book::UpgradeResult::Upgraded);
    EXPECT_EQ(Book::BookLevel(save, "Ember"), 1);
    EXPECT_EQ(Book::StoredCopies(save, "Ember"), 0);

    // Level 3 costs 3 copies, so 5 leave 2 and the level becomes 4.
    Own("Ember", 3, 5);
    const std::optional<int> required = Book::RequiredCopies(catalogue, Entry("Ember"), 3);
    ASSERT_EQ(required, 3) << "row 11 of the book table";
    // The second argument is the number of copies: 4 at 400 dust each. The upgrades here succeed
    // on a save that was given no dust, so charging it is up to the caller.
    EXPECT_EQ(Book::RequiredDust(Entry("Ember"), 4), 1600) << "an Epic scroll needing 4 copies";
    EXPECT_EQ(Book::Upgrade(save, catalogue, Entry("Ember")), Book::UpgradeResult::Upgraded);
    EXPECT_EQ(Book::BookLevel(save, "Ember"), 4);
    EXPECT_EQ(Book::StoredCopies(save, "Ember"), 2);

    // Level 11 is the highest, and the copies must stay untouched although there are plenty.
    Own("Ember", 11, 9);
    EXPECT_EQ(Book::Upgrade(save, catalogue, Entry("Ember")), Book::UpgradeResult::AtMax);
    EXPECT_EQ(Book::StoredCopies(save, "Ember"), 9);
}

TEST_F(ScrollBookRulesTest, DamagedLevelsNeverIndexPastTheBookTable) {
    Add("Odd", ScrollType::Rare, 14);  // a highest level the book table has no row for
    catalogue.InitDict();
    struct Case {
        const char* name;
        int level;
        std::optional<int> required;
        bool error;
    };
    // A level of -3 is read as 0, costs 1 copy and is logged. A level of 40 is past the highest
    // and simply has no next cost. Odd has a valid level, but its highest of 14 has no rows in the
    // table, which is logged.
    const Case cases[] = {
        {"Swift", -3, 1, true}, {"Swift", 40, std::nullopt, false}, {"Odd", 2, std::nullopt, true}};
    for (const Case& c : cases) {
        Own(c.name, c.level, 100);
        // Opened anew for each case and before the level is read, so errors of an earlier case do
        // not count and those of the read do.
        Engine::LogCapture log;
        const int level = Book::BookLevel(save, c.name);
        EXPECT_EQ(Book::RequiredCopies(catalogue, Entry(c.name), level), c.required)
            << c.name << " at " << c.level;
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "[ScrollBook]"), c.error)
            << c.name << " at " << c.level;
    }
    Own("Swift", -3, 5);
    EXPECT_EQ(Book::Upgrade(save, catalogue, Entry("Swift")), Book::UpgradeResult::Upgraded);
    EXPECT_EQ(Book::BookLevel(save, "Swift"), 1) << "a negative level counts as not owned";
    Own("Odd", 2, 100);
    // Without a cost there is no upgrade, and the 100 copies are not spent.
    EXPECT_EQ(Book::Upgrade(save, catalogue, Entry("Odd")), Book::UpgradeResult::AtMax);
    EXPECT_EQ(Book::StoredCopies(save, "Odd"), 100);
}

TEST_F(ScrollBookRulesTest, ALevelUpIsSeenByTheNextReadOfTheScrollsValue) {
    Own("Swift", 2, 10);
    BaseGameScroll& asset = *Entry("Swift").Config;
    // Read once before the upgrade on purpose: a value cached here would still be 1.5 after level
    // 3 is reached, where 1.0 + 2 x 0.5 = 2.0 is due.
    EXPECT_FLOAT_EQ(asset.CurrentLevelValue(&save), 1.5f);
    ASSERT_EQ(Book::Upgrade(save, catalogue, Entry("Swift")), Book::UpgradeResult::Upgraded);
    EXPECT_FLOAT_EQ(asset.CurrentLevelValue(&save), 2.0f) << "no value cached before the upgrade";
}

}  // namespace
}  // namespace Quarn::Game::Testing
