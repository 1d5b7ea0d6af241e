// How the lobby's battle page looks, drawn offscreen as the game's lobby scene builds it: its
// controls and the resource bar's keep apart and their texts fit, and the hero's preview shows
// through the page's clear window (the PNGs are kept under QUARN_LOBBY_SHOTS when that is set,
// to be looked at). Its own executable: a display's font library must be the process's first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "app/DisplayStack.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "framework/clock/TimeManager.h"
#include "framework/panels/UIPanel.h"
#include "lobby/hero/LobbyHero.h"
#include "lobby/shop/PackButton.h"
#include "run/pets/BasePet.h"
#include "run/weapons/Projectile.h"
#include "tests/lobby/look/LookFixture.h"
#include "tests/support/LayoutCheck.h"

namespace Quarn::Testing {
namespace {

class BattlePageLookTest : public LookFixture {
protected:
    std::optional<Engine::PixelImage> ShootImage(const std::string& name) {
        return Engine::ImageFile::Load(Shoot(name));
    }
    /// The state the page is looked at in: the countdown running, big amounts, a long name.
    static void Busy(Common::GameSave& save) {
        save.CurrentStamina.Set(7, "Test");
        save.Currency_Gold.Set(987654321, "Test");
        save.Currency_Gem.Set(1234567, "Test");
        save.PlayerName.SetValue(std::string("Wanderer12345678"));
        save.SetLastStaminaUpdate(Framework::TimeManager::Instance()->GetNow());
    }
    void ExpectTidy(const std::string& name) {
        Press("BattleButton");
        driver->RunFrames(5);
        const std::optional<Engine::PixelImage> shot = ShootImage(name);
        EXPECT_TRUE(shot.has_value()) << name << ": no screenshot";
        std::vector<Engine::SceneObject*> roots = {Object("BattlePage"), Object("TopBar"),
                                                   Object("DownBar")};
        for (Engine::SceneObject* r : roots) {
            ASSERT_NE(r, nullptr);
        }
        const std::vector<std::string> regions = {"ChapterCard", "HeroPreview"};
        EXPECT_GT(ShownControls(roots, regions).size(), 30u) << name;
        for (const std::string& line : LayoutFaults(*Engine::UiSystem::For(World()), roots,
                                                    shot ? &*shot : nullptr, regions)) {
            ADD_FAILURE() << name << ": " << line;
        }
        EXPECT_TRUE(Object("StaminaCountDown")->ActiveInHierarchy()) << "it is looked at too";
    }

    /// Where a world point shows on the screen (pixels from the top-left), if in front.
    std::optional<glm::vec2> OnScreen(const glm::vec3& world) {
        auto point = Engine::Renderer::For(World())->Camera().WorldToScreen(world);
        return point ? std::optional<glm::vec2>(point->pixel) : std::nullopt;
    }
    /// The screen rectangle (pixels from the top-left) of a UI element.
    std::pair<glm::vec2, glm::vec2> ScreenRect(const std::string& name) {
        const auto& rect = *Object(name)->GetComponent<Engine::RectTransform>();
        Engine::UiSystem& ui = *Engine::UiSystem::For(World());
        const float height =
            static_cast<float>(Engine::Renderer::For(World())->Camera().viewport.y);
        const glm::vec2 low = *ui.LocalToScreen(rect, rect.GetRect().min());
        const glm::vec2 high = *ui.LocalToScreen(rect, rect.GetRect().max());
        return {{low.x, height - high.y}, {high.x, height - low.y}};
    }
};

TEST_F(BattlePageLookTest, AFreshAccountsLockedPageKeepsItsControlsApartAndItsTextsInside) {
    EnterLobby(&BattlePageLookTest::Busy);
    driver->RunFrames(10);
    // A fresh account is told of its first feature first: the notice is answered.
    for (int notices = 0; notices < 5; ++notices) {
        UI::UIPanel* open = nullptr;
        for (Engine::SceneObject* child : Object("Panels")->Children()) {
            auto* panel = child->GetComponent<UI::UIPanel>();
            open = panel != nullptr && panel->IsOpen() ? panel : open;
        }
        if (open == nullptr) {
            break;
        }
        open->ClosePanel();
        driver->RunFrames(40);
    }
    ASSERT_TRUE(Object("ChapterQuestButton")->FindChild("Lock")->ActiveInHierarchy());
    ExpectTidy("battle-locked");
}

TEST_F(BattlePageLookTest, AnOpenPageWithAFullIdleStoreKeepsItsControlsApartAndItsTextsInside) {
    Enter([this](Common::GameSave& save) {
        Busy(save);
        save.SetLastIdleIncome(now.AddTicks(-48LL * 3600 * Framework::TimeSpan::kTicksPerSecond));
    });
    ASSERT_TRUE(Object("IdleIncomeButton")->FindChild("Full")->ActiveInHierarchy());
    ASSERT_FALSE(Object("ChapterQuestButton")->FindChild("Lock")->ActiveInHierarchy());
    ExpectTidy("battle-open");
}

TEST_F(BattlePageLookTest, TheButtonGridsShortLastRowSitsCentredUnderTheFullRows) {
    Enter(Busy);
    Press("BattleButton");
    driver->RunFrames(5);
    auto centreX = [this](const std::string& name) {
        const auto [low, high] = ScreenRect(name);
        return (low.x + high.x) / 2.0f;
    };
    auto top = [this](const std::string& name) { return ScreenRect(name).first.y; };
    // Nine buttons: three full rows, the pack offer in the second.
    EXPECT_EQ(top("StoryRankButton"), top("PetButton"));
    EXPECT_NEAR(centreX("StoryRankButton"), centreX("ChapterQuestButton"), 0.5f);

    // Every pack bought: the offer's button leaves the grid and the last row holds two.
    auto* offer = Find<::PackButton>();
    ASSERT_NE(offer, nullptr);
    offer->m_iapConfigs.clear();
    offer->CheckPack();
    driver->RunFrames(5);
    Shoot("battle-grid-short-row");
    ASSERT_FALSE(Object("PackButton")->ActiveSelf());
    EXPECT_EQ(top("TowerRankButton"), top("PetButton"));
    EXPECT_GT(top("TowerRankButton"), top("StoryRankButton"));
    EXPECT_NEAR((centreX("TowerRankButton") + centreX("PetButton")) / 2.0f,
                centreX("IdleIncomeButton"), 0.5f)
        << "centred under the rows above, not from the first column";
    EXPECT_GT(centreX("TowerRankButton"), centreX("ChapterQuestButton") + 1.0f);
    for (const std::string& line :
         Overlaps(ShownControls({Object("BattlePage")}, {"ChapterCard", "HeroPreview"}))) {
        ADD_FAILURE() << line;
    }
}

TEST_F(BattlePageLookTest, TheHeroPreviewShowsThroughTheBattlePagesClearWindow) {
    Enter([](Common::GameSave& save) {
        save.Pet_Slot.Set(0, std::string("Pet_Pup"));
        save.Pet_Slot.Set(2, std::string("Pet_Fox"));
    });
    Press("BattleButton");
    auto* hero = Find<Lobby::LobbyHero>();
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(driver->RunUntil([&] { return hero->Deployed().size() == 2u; }, 120));
    Engine::SceneObject* camera = Object("LobbyCamera");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->GetComponent<Engine::CameraComponent>(), nullptr);
    ASSERT_TRUE(camera->ActiveInHierarchy());
    const int volleys = hero->VolleyCount();
    ASSERT_TRUE(driver->RunUntil([&] { return hero->VolleyCount() > volleys; }, 120));
    EXPECT_EQ(Engine::Renderer::For(World())->Camera().position, camera->GetTransform().Position())
        << "the world is drawn from the lobby's camera";

    // Everything of the preview lies inside the page's window: the hero, its swords, its pets
    // and the volley that has just left.
    const auto [low, high] = ScreenRect("HeroPreview");
    std::vector<std::pair<std::string, glm::vec3>> points;
    const Engine::Transform& body = hero->GetSceneObject().GetTransform();
    points.emplace_back("hero", body.Position());
    points.emplace_back("hero's head", body.Position() + glm::vec3(0.0f, 1.7f, 0.0f));
    for (const auto& sword : hero->Swords()) {
        points.emplace_back("sword", sword->GetTransform().Position());
    }
    for (const auto& pet : hero->Deployed()) {
        points.emplace_back(pet.petId, pet.instance->GetTransform().Position());
    }
    const auto arrows = hero->castObjRoot->GetComponentsInChildren<Game::Projectile>(false);
    ASSERT_FALSE(arrows.empty());
    points.emplace_back("arrow", arrows.back()->GetTransform().Position());
    for (const auto& [what, world] : points) {
        const std::optional<glm::vec2> pixel = OnScreen(world);
        ASSERT_TRUE(pixel.has_value()) << what;
        EXPECT_TRUE(pixel->x > low.x && pixel->x < high.x && pixel->y > low.y && pixel->y < high.y)
            << what << " shows at " << pixel->x << "," << pixel->y << ", outside the window "
            << low.x << "," << low.y << " .. " << high.x << "," << high.y;
    }

    // Drawn: the hero's own blue shows at its middle, through the page.
    const std::optional<Engine::PixelImage> shot = ShootImage("hero-preview");
    ASSERT_TRUE(shot.has_value());
    const glm::vec2 middle = *OnScreen(body.Position() + glm::vec3(0.0f, 0.85f, 0.0f));
    const Engine::Color seen = shot->At(static_cast<int>(middle.x), static_cast<int>(middle.y));
    EXPECT_GT(seen.b, seen.r + 0.25f) << seen.r << " " << seen.g << " " << seen.b;
    EXPECT_GT(seen.b, seen.g + 0.1f) << seen.r << " " << seen.g << " " << seen.b;

    // Only with the battle page: another page hides and stops it, coming back enables it anew.
    Press("StoreButton");
    EXPECT_FALSE(hero->GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(camera->ActiveInHierarchy());
    Press("BattleButton");
    EXPECT_TRUE(hero->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(camera->ActiveInHierarchy());
}

}  // namespace
}  // namespace Quarn::Testing
