// A run starts with the book preset's scrolls; a restart starts the run over, so it grants the
// preset again (after undoing what was owned and resetting every asset), once.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/services/Preferences.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "scrolls/core/ScrollBookPreset.h"
#include "tests/scrolls/ScrollRunFixture.h"

namespace Quarn::Game::Testing {
namespace {

// Hands the text back unchanged both ways and ignores the other two arguments, so whatever is
// encrypted decrypts to itself.
class PlainCipher final : public Common::SaveCipher {
public:
    std::string Encrypt(std::string_view text, std::string_view, std::string_view) const override {
        return std::string(text);
    }
    std::string Decrypt(std::string_view text, std::string_view, std::string_view) const override {
        return std::string(text);
    }
};
// Reports one fixed, valid time, which keeps the save's time-dependent steps independent of the
// machine's clock.
class FixedClock final : public Common::SaveClock {
public:
    bool IsTimeValid() override { return true; }
    std::int32_t GetCurrentTimestamp() override { return 1714555800; }
};
// Keeps its ID whatever SetNewID is given.
class Account final : public Common::SaveAccount {
public:
    std::string UserID() const override { return "player"; }
    void SetNewID(const std::string&) override {}
};

// Adds a real save keeper, on a preferences database of its own, to the scroll run's world. The
// base SetUp has to run first because the keeper is a component in that world; tests then edit the
// save through it before they start a run.
class PresetRegrantTest : public ScrollRunTest {
protected:
    void SetUp() override {
        ScrollRunTest::SetUp();
        // The test's name is part of the path, so two tests running at once do not share a
        // database.
        folder = std::filesystem::temp_directory_path() /
                 ("quarn_scroll_preset_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run may have left; a folder that does not exist is no error here.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        preferences = std::make_unique<Engine::Preferences>(folder / "prefs.db");
        Common::SaveKeeperServices services;
        // The services get a bare pointer; the fixture keeps the ownership.
        services.preferences = preferences.get();
        services.cipher = std::make_shared<PlainCipher>();
        services.clock = std::make_shared<FixedClock>();
        services.account = std::make_shared<Account>();
        keeper = &world.CreateObject("Keeper").AddComponent<Common::GameSaveManager>(services);
        keeper->InitSave();
        ASSERT_NE(keeper->SaveData(), nullptr);
    }
    void TearDown() override {
        ScrollRunTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine::Preferences> preferences;
    Common::GameSaveManager* keeper = nullptr;
};

TEST_F(PresetRegrantTest, TheSelectedPresetIsGrantedAgainAtARestart) {
    auto first = Add("First");
    auto second = Add("Second");
    auto picked = Add("Picked");
    Common::GameSave& save = *keeper->SaveData();
    auto preset = std::make_unique<Common::IntTextMap>();
    // Slots are filled against the order in which the scrolls were added, so the expected list
    // Second, First proves that slot order counts, not catalogue order. Slot 1 is empty and is
    // skipped.
    preset->Set(0, std::string("Second"));
    preset->Set(1, std::nullopt);
    preset->Set(2, std::string("First"));
    ASSERT_FALSE(save.ScrollBook_Preset.empty()) << "a new player's save has its presets";
    save.ScrollBook_Preset[0] = std::move(preset);
    save.ScrollBook_Preset_CurrentIdx.SetValue(0);
    EXPECT_EQ(PresetScrolls(save, catalogue),
              (std::vector<const ScrollData*>{Entry("Second"), Entry("First")}));

    StartRun();
    MakeManager();
    driver.RunFrames(1);  // the run's start-up resets every asset
    manager->GrantPresetScrolls();
    manager->TriggerScroll(picked.get());
    // Two from the preset plus the one picked up during the run.
    ASSERT_EQ(manager->ValidScrollList().size(), 3u);

    run->GameRestart();
    // The picked scroll was held once, so it is undone in one call with the count 1, and as it is
    // not in the preset it does not come back.
    EXPECT_EQ(picked->removes, std::vector<int>{1});
    EXPECT_FALSE(manager->ContainScroll(picked.get()));
    ASSERT_EQ(manager->ValidScrollList().size(), 2u);
    EXPECT_EQ(manager->ValidScrollList()[0].Scroll, second.get());
    EXPECT_EQ(manager->ValidScrollList()[1].Scroll, first.get());
    EXPECT_EQ(first->triggers, 2) << "once at the start, once at the restart";
    // One reset comes from the start-up frame and one from the restart, hence 2.
    EXPECT_EQ(first->resets, 2) << "the assets are reset before the preset is granted";
}

TEST_F(PresetRegrantTest, ASelectionPastThePresetsFallsBackToTheEquippedSlots) {
    // The returned handle can be dropped, since the catalogue holds the entry that Entry finds
    // below.
    Add("Equipped");
    Common::GameSave& save = *keeper->SaveData();
    save.ScrollBook_SlotEquipKey.Set(3, std::string("Equipped"));
    // This key names no scroll in the catalogue and is dropped from the result instead of
    // appearing as a null entry.
    save.ScrollBook_SlotEquipKey.Set(4, std::string("Missing"));
    save.ScrollBook_Preset_CurrentIdx.SetValue(5);
    EXPECT_EQ(PresetScrolls(save, catalogue), (std::vector<const ScrollData*>{Entry("Equipped")}));
}

}  // namespace
}  // namespace Quarn::Game::Testing
