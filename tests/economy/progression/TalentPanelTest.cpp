// The talent panel as the enhancement page opens it: a point per level, the requirement locks,
// the detail view's effects and milestones, and the reset that gives every point back.
#include <gtest/gtest.h>

#include "economy/talent/UIEnhanceTalent.h"
#include "economy/talent/UITalentDetail.h"
#include "economy/talent/UITalentItem.h"
#include "engine/ui/widgets/Toggle.h"
#include "tests/economy/progression/ProgressionFixture.h"

namespace Quarn::Testing {
namespace {

// Drives the talent panel in the running lobby: each test prepares the save through Enter, opens
// the panel with Open, then acts by button presses or direct panel calls. The save's TalentPoint
// and Talents hold the outcome, and the items, the detail view and the labels must agree with it.
// Frames have to run between an action and a look at the widgets. Enter comes first, since Open
// presses buttons of a lobby that must already be built.
class TalentPanelTest : public ProgressionFixture {
protected:
    Lobby::UIEnhanceTalent& Open() {
        Lobby::UIEnhanceTalent& panel =
            OpenBy<Lobby::UIEnhanceTalent>("EnhanceButton", "TalentButton");
        driver->RunFrames(2);
        return panel;
    }
    // Uses at(), so an index past the last item throws instead of reading out of bounds.
    static Lobby::UITalentItem& Item(Lobby::UIEnhanceTalent& panel, std::size_t i) {
        return *panel.m_talentItems.at(i);
    }
};

TEST_F(TalentPanelTest, PointsBuyLevelsOfTheSelectedTalentUpToItsMaximum) {
    // Two points more than the ten levels cost, so the purchases end at the maximum and not for
    // want of points: 12 - 10 leaves 2.
    Enter([](Common::GameSave& save) { save.TalentPoint = 12; });
    Lobby::UIEnhanceTalent& panel = Open();
    ASSERT_EQ(panel.m_talentItems.size(), 3u);
    EXPECT_EQ(Item(panel, 0).TalentConfig().talentKey, "Talent_Arrow");
    EXPECT_EQ(Item(panel, 1).TalentConfig().talentKey, "Talent_Sword");
    EXPECT_EQ(panel.m_talentPointText->GetText(), "12");
    Lobby::UITalentDetail& detail = *panel.m_talentDetail;
    EXPECT_EQ(detail.m_talentName->GetText(), "<color=#FDFFA5><b>Arrow Mastery");
    EXPECT_EQ(detail.m_level->GetText(), "0 / 10");
    EXPECT_TRUE(Item(panel, 1).IsLocked());
    EXPECT_EQ(Item(panel, 1).m_lockText->GetText(), "Needs Arrow Mastery Lv. 3");
    EXPECT_EQ(Item(panel, 1).m_level->GetColor().r, 0.5f) << "a locked level reads grey";

    // The eleventh press comes with 2 points still held and must neither raise the level nor take
    // a point.
    for (int i = 0; i < 11; ++i) {
        Press("TalentUpgradeButton");
    }
    driver->RunFrames(1);
    EXPECT_EQ(Save().Talents.GetValueOrDefault("Talent_Arrow", 0), 10) << "stops at the maximum";
    EXPECT_EQ(Save().TalentPoint.Value(), 2);
    EXPECT_EQ(detail.m_level->GetText(), "10 / 10");
    EXPECT_FALSE(detail.m_upgradeBtn->ActiveSelf()) << "hidden at the maximum";
    EXPECT_NE(detail.m_talentDescription->GetText().find("(Max level)"), std::string::npos);
    EXPECT_NE(detail.m_talentLvEffect->GetText().find("<color=#FFFFFF>"), std::string::npos)
        << "both milestones reached";
    // Grey is the colour of a milestone not yet reached, so its absence is what shows that both
    // are, where finding white alone would prove just one.
    EXPECT_EQ(detail.m_talentLvEffect->GetText().find("<color=#AAAAAA>"), std::string::npos);
    EXPECT_FALSE(Item(panel, 1).IsLocked()) << "the sword talent opened";
    EXPECT_EQ(panel.m_talentButtonLevel->GetText(), "10");
}

TEST_F(TalentPanelTest, WithoutPointsTheCostIsRedAndAPressChangesNothing) {
    Enter();
    Lobby::UIEnhanceTalent& panel = Open();
    EXPECT_EQ(panel.m_talentDetail->m_cost->GetColor().g, 0.0f) << "red";
    panel.OnTalentUpgrade();
    driver->RunFrames(1);
    // The fallback of -1 tells a missing entry from one stored at 0: the refused press leaves an
    // entry behind but no level.
    EXPECT_EQ(Save().Talents.GetValueOrDefault("Talent_Arrow", -1), 0) << "an entry at 0 only";
    EXPECT_EQ(Save().TalentPoint.Value(), 0);
}

TEST_F(TalentPanelTest, AResetReturnsEverySpentPointAndSelectsTheFirstTalent) {
    Enter([](Common::GameSave& save) {
        save.TalentPoint = 1;
        save.Talents.Set("Talent_Arrow", 4);
        save.Talents.Set("Talent_Sword", 3);
        save.Talents.Set("Talent_Retired", 2);  // no item shows it: left alone
    });
    Lobby::UIEnhanceTalent& panel = Open();
    // Moves the selection off the first talent, so that the return to index 0 after the reset can
    // be seen.
    panel.OnSelectTalent(1);
    EXPECT_EQ(panel.m_talentDetail->m_talentConfig.talentKey, "Talent_Sword");
    panel.OnTalentReset();
    driver->RunFrames(2);
    // The point in hand plus the levels of the two shown talents gives 8; the 2 levels of the
    // talent without an item are not refunded.
    EXPECT_EQ(Save().TalentPoint.Value(), 1 + 4 + 3);
    EXPECT_EQ(Save().Talents.GetValueOrDefault("Talent_Arrow", -1), 0);
    EXPECT_EQ(Save().Talents.GetValueOrDefault("Talent_Sword", -1), 0);
    EXPECT_EQ(Save().Talents.GetValueOrDefault("Talent_Retired", -1), 2);
    EXPECT_EQ(panel.m_selectedTalentId, 0);
    EXPECT_TRUE(Item(panel, 0).m_toggle->IsOn());
    EXPECT_EQ(panel.m_talentPointText->GetText(), "8");
}

}  // namespace
}  // namespace Quarn::Testing
