// The item view shows the run's scrolls and pets as the game fills the shell's slots at start-up:
// the app started on the shipped data, past an empty login, with the login's resource step run.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainManager.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/async/Task.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/config/ItemSpriteConfig.h"
#include "framework/config/ResourcesManager.h"
#include "framework/config/RunConfigAssets.h"
#include "framework/config/RunItemLooks.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UITooltip.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"
#include "framework/items/UIItem.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/TextFormat.h"
#include "run/BuffHelper.h"
#include "run/PetConfig.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollContainer.h"
#include "tests/app/AppFixture.h"

namespace Quarn::Testing {
namespace {

using Common::QuarnItem;
using Common::UIItem;
using Framework::Decimal;
using Localization::QuarnLocalization;

// Starts the app on the source tree's data folder, loads the resources and then fills item views
// made from the "UIItem" template, comparing their sprites and texts with values read from the
// same loaded configs. SetUp's order matters: the login scene is reached, the resources are
// loaded, the save is initialised, and then the bus handler is attached. A scroll's detail request
// arrives over the bus in `viewed`; a tooltip is awaited by running frames until the dialog
// manager has one.
class ItemViewsAtStartupTest : public AppFixture {
public:
    // The pointer form of any_cast gives null on a wrong type instead of throwing, and the type
    // must match exactly, const included. Such an event is still recorded, as nullptr, so it
    // raises the count and fails the comparison with the expected entry.
    void OnScrollView(Event::EventArgs& args) {
        auto* scroll = args.empty() ? nullptr : std::any_cast<const Game::ScrollData*>(&args[0]);
        viewed.push_back(scroll != nullptr ? *scroll : nullptr);
    }

protected:
    void SetUp() override {
        AppFixture::SetUp();
        dataFolder = std::filesystem::path(QUARN_SOURCE_DIR) / "data";
        Build();
        app->Start();
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        ASSERT_TRUE(RunUntilScene("Login"));
        // The login's resource step. Files are read on workers: the bound is real time.
        Engine::Task<void> load = Resources().LoadAllAsync();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!load.IsDone() && std::chrono::steady_clock::now() < deadline) {
            driver->RunFrames(1);
        }
        // A load that outlasts the deadline stops here. IsDone tells that the task ended, not what
        // it brought, so the configs the tests read are checked separately at the end.
        ASSERT_TRUE(load.IsDone());
        Main::MainManager::Instance()->GameSaveManager()->InitSave();
        subscriptions_.Add(Event::Dispatcher::Instance()->Subscribe(
            "ScrollBook_ScrollViewOnly", this, &ItemViewsAtStartupTest::OnScrollView));
        ASSERT_NE(Resources().ScrollContainer(), nullptr);
        ASSERT_NE(Resources().PetConfig(), nullptr);
        ASSERT_NE(Resources().ItemFrameConfig(), nullptr);
    }
    void TearDown() override {
        // The handler is bound to this fixture, so it is detached first, before the base class
        // takes the app down.
        subscriptions_.Clear();
        AppFixture::TearDown();
    }

    static Res::ResourcesManager& Resources() { return *Res::ResourcesManager::Instance(); }
    static Common::GameSave& Save() {
        return *Main::MainManager::Instance()->GameSaveManager()->SaveData();
    }
    /// An item view from the game's own template, on the pop-up canvas.
    UIItem& MakeView() {
        Engine::SceneObject* made = app->Services().templates->Find("UIItem")->Instantiate(
            World(), Dialog::DialogManager::Instance()->canvas.Get());
        return *made->GetComponent<UIItem>();
    }
    static std::string Frame(const std::string& key) {
        return Resources().ItemFrameConfig()->GetItemSprite(key);
    }
    /// The first catalogue entry that is (or is not) a weapon level chain.
    static const Game::ScrollData& FirstEntry(bool levelChain) {
        // A null Config makes the cast null, so such an entry counts as no level chain. Entries
        // without an icon are passed over, because an empty expected key could match a view that
        // set no sprite. The result refers into AllEvents itself, which lets the tests compare
        // addresses.
        for (const Game::ScrollData& entry : Resources().ScrollContainer()->AllEvents) {
            const bool chain =
                dynamic_cast<const Game::BaseLevelScroll*>(entry.Config.get()) != nullptr;
            if (chain == levelChain && !entry.Icon.empty()) {
                return entry;
            }
        }
        throw std::runtime_error("no such scroll in the shipped catalogue");
    }
    Dialog::UITooltip* ShownTooltip() {
        Dialog::DialogManager& dialogs = *Dialog::DialogManager::Instance();
        driver->RunUntil([&dialogs] { return dialogs.CurrentTooltip() != nullptr; }, 10);
        Engine::SceneObject* current = dialogs.CurrentTooltip();
        return current != nullptr ? current->GetComponent<Dialog::UITooltip>() : nullptr;
    }

    std::vector<const Game::ScrollData*> viewed;
    Quarn::Event::SubscriptionList subscriptions_;
};

TEST_F(ItemViewsAtStartupTest, TheRunFillsTheShellsSlotsBeforeTheGameStarts) {
    const Res::RunConfigAssets& assets = Res::RunConfigAssets::Provided();
    EXPECT_NE(assets.loadScrolls, nullptr);
    EXPECT_NE(assets.loadPets, nullptr);
    EXPECT_NE(assets.link, nullptr);
    const Item::RunItemLooks& looks = Item::RunItemLooks::Provided();
    EXPECT_NE(looks.findScroll, nullptr);
    EXPECT_NE(looks.scrollIcon, nullptr);
    EXPECT_NE(looks.scrollItem, nullptr);
    EXPECT_NE(looks.scrollLook, nullptr);
    EXPECT_NE(looks.findPet, nullptr);
    EXPECT_NE(looks.petSkillValue, nullptr);
}

TEST_F(ItemViewsAtStartupTest, AScrollShowsItsKindsFrameItsIconAndItsLevelOrCount) {
    struct Case {
        bool levelChain;
        const char* amount;  // at book level 3
    };
    // The same number 3 reads as a level for a weapon chain and as a count for another scroll.
    for (const Case c : {Case{true, "Lv. 3"}, Case{false, "x3"}}) {
        const Game::ScrollData& entry = FirstEntry(c.levelChain);
        SCOPED_TRACE(entry.Name);
        UIItem& view = MakeView();
        view.Setup(entry, 3);
        EXPECT_EQ(view.m_itemImg->SpriteKey(), entry.Icon);
        EXPECT_EQ(view.m_itemFrame->SpriteKey(), Frame(Game::ToString(entry.GetScrollType())));
        EXPECT_EQ(view.m_itemAmount->GetText(), c.amount);
        EXPECT_FALSE(view.m_invalidObj->ActiveSelf());
        // Compared by address: the view must refer to the catalogue's own entry, not to a copy.
        EXPECT_EQ(view.ScrollShown(), &entry);

        view.Setup(entry, 0);
        EXPECT_TRUE(view.m_invalidObj->ActiveSelf()) << "not owned";
    }
}

TEST_F(ItemViewsAtStartupTest, AScrollsDescriptionIsItsDetailPanelOrItsNamedTooltip) {
    const Game::ScrollData& entry = FirstEntry(false);
    UIItem& view = MakeView();
    view.Setup(entry, true);
    view.ShowDesc();
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_EQ(viewed[0], &entry) << "the detail panel of the shown entry";

    // The same view now answers ShowDesc with a tooltip. The size of `viewed`, still 1 at the end,
    // shows that the detail event was not sent a second time.
    view.SetScrollDescSimple(true);
    view.ShowDesc();
    Dialog::UITooltip* tip = ShownTooltip();
    ASSERT_NE(tip, nullptr);
    // An entry named "Abc" is looked up as "Scroll_Abc_Name". The title has to contain that text,
    // not equal it.
    const std::string name = QuarnLocalization::Get("Scroll_" + entry.Name + "_Name");
    EXPECT_NE(tip->titleText->GetText().find(name), std::string::npos) << tip->titleText->GetText();
    EXPECT_FALSE(tip->contentText->GetText().empty()) << "its description";
    EXPECT_EQ(viewed.size(), 1u);
}

TEST_F(ItemViewsAtStartupTest, AScrollNamedByARewardShowsAndOpensAsTheScroll) {
    const Game::ScrollData& entry = FirstEntry(false);
    UIItem& view = MakeView();
    // The item carries a name and an amount but no entry, so the view has to find the scroll by
    // name; the expected entry below is therefore the one GetByName returns.
    view.Setup(QuarnItem(entry.Name, Decimal(1)));
    EXPECT_EQ(view.m_itemImg->SpriteKey(), entry.Icon);
    view.ShowDesc();
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_EQ(viewed[0], Resources().ScrollContainer()->GetByName(entry.Name));
}

TEST_F(ItemViewsAtStartupTest, APetShowsItsIconItsRarityFrameAndItsGrownSkill) {
    const Game::PetConfig::PetData& pet = Resources().PetConfig()->PetDatas.front();
    ASSERT_NE(pet.battleEffect, nullptr);
    UIItem& view = MakeView();
    view.Setup(QuarnItem(pet.ID, Decimal(1)));
    EXPECT_EQ(view.m_itemImg->SpriteKey(), pet.pet2DImg);
    EXPECT_EQ(view.m_itemFrame->SpriteKey(), Frame(Common::ToString(pet.rarity)));

    // The level is written after Setup and before ShowDesc, so the text can show level 25 only if
    // the save is read when the description opens. The save may or may not hold the pet already,
    // hence the two calls.
    if (Save().Pet_Level.ContainsKey(pet.ID)) {
        Save().Pet_Level.Update(pet.ID, 25);
    } else {
        Save().Pet_Level.Add(pet.ID, 25);
    }
    view.SetScrollDescSimple(true);
    view.ShowDesc();
    Dialog::UITooltip* tip = ShownTooltip();
    ASSERT_NE(tip, nullptr);
    // Level 25 is two skill steps up.
    const float value = pet.battleEffect->keyValueBase + 2.0f * pet.battleEffect->keyValueIncrease;
    // With a base of 10 and an increase of 5, level 25 gives 10 + 2 * 5 = 20. That number,
    // formatted for the effect's key type, is the one argument of the pet's localized skill text.
    const std::string skill = Framework::TextFormat::Format(
        QuarnLocalization::Get("PetSkill_" + pet.ID),
        {Game::BuffHelper::GetBuffStringWithoutName(pet.battleEffect->keyValueStrTypeRef, value)});
    EXPECT_EQ(tip->contentText->GetText(), skill);
    EXPECT_NE(tip->titleText->GetText().find(QuarnLocalization::Get("Pet_" + pet.ID)),
              std::string::npos);
}

}  // namespace
}  // namespace Quarn::Testing
