// The language panel, as its template makes it: a known locale is selected and remembered, in
// the store the template hands it, across a restart.
#include <gtest/gtest.h>

#include <fstream>

#include "LobbyFixture.h"
#include "content/lobby/LobbyPanelTemplates.h"
#include "engine/assets/TemplateRegistry.h"
#include "framework/online/AppPreferences.h"
#include "framework/playstate/AppServices.h"
#include "lobby/account/LangPanel.h"

namespace Quarn::Testing {
namespace {

class LangPanelTest : public LobbyFixture {
protected:
    LangPanelTest() {
        const auto folder = Folder() / "two-locales";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "en.json") << R"({"Default": {"Lobby_Play": "PLAY"}})";
        std::ofstream(folder / "fr.json") << R"({"Default": {"Lobby_Play": "JOUER"}})";
        localization_ = std::make_unique<Engine::Localization>(folder);
        localization_->Initialize("en");
        Localization::QuarnLocalization::SetService(localization_.get());
        Listen("OnLangChanged");
        // Another store in place for the game-server client: the panel must keep to its own.
        decoy_ = std::make_unique<Engine::Preferences>(Folder() / "decoy.db");
        decoyInPlace_ = std::make_unique<Network::AppPreferences::Override>(*decoy_);
        Main::AppServices services;
        services.preferences = &Preferences();
        services.localization = localization_.get();
        Content::RegisterLobbyPanelTemplates(templates_, services);
        panel_ = &MakePanel();
        panel_->OpenPanel();
        World().Step(1.0f / 60.0f);
    }
    ~LangPanelTest() override { Localization::QuarnLocalization::SetService(nullptr); }
    Lobby::LangPanel& MakePanel() {
        Engine::SceneObject* object = templates_.Find("LangPanel")->Instantiate(World(), nullptr);
        return *object->GetComponent<Lobby::LangPanel>();
    }
    Lobby::LangPanel& Panel() { return *panel_; }
    Engine::Preferences& Decoy() { return *decoy_; }
    Engine::Localization& Texts() { return *localization_; }

private:
    Engine::TemplateRegistry templates_{World()};
    std::unique_ptr<Engine::Preferences> decoy_;
    std::unique_ptr<Network::AppPreferences::Override> decoyInPlace_;
    std::unique_ptr<Engine::Localization> localization_;
    Lobby::LangPanel* panel_ = nullptr;
};

TEST_F(LangPanelTest, AKnownLocaleIsShownAndStoredForTheNextStart) {
    Panel().OnSelectLang("fr");
    EXPECT_EQ(Localization::QuarnLocalization::Get("Lobby_Play"), "JOUER");
    EXPECT_EQ(CountOf("OnLangChanged"), 1);
    // A restart opens the store afresh: the choice is on disk once the quit has waited for it.
    World().SendApplicationQuit();
    Engine::Preferences reopened(Folder() / "prefs.db");
    EXPECT_EQ(reopened.GetString("selected_locale"), "fr");
    EXPECT_FALSE(Decoy().HasKey("selected_locale"));
}

TEST_F(LangPanelTest, AnUnknownCodeChangesNothing) {
    Panel().OnSelectLang("xx");
    EXPECT_EQ(Localization::QuarnLocalization::Get("Lobby_Play"), "PLAY");
    EXPECT_EQ(CountOf("OnLangChanged"), 0);
    EXPECT_TRUE(Panel().IsOpen());
}

// The template hands the panel the app's localization: another one bound for the texts (a
// decoy with a locale of its own) is neither listed nor switched.
TEST_F(LangPanelTest, ItListsAndSwitchesTheLocalizationItsTemplateHandsIn) {
    const auto folder = Folder() / "decoy-locale";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "de.json") << R"({"Default": {"Lobby_Play": "SPIELEN"}})";
    Engine::Localization decoy(folder);
    decoy.Initialize("de");
    Localization::QuarnLocalization::SetService(&decoy);
    Lobby::LangPanel& panel = MakePanel();
    const Engine::SceneObject& root = panel.GetSceneObject();
    EXPECT_NE(root.FindChild("Frame/Languages/Lang_fr"), nullptr);
    EXPECT_EQ(root.FindChild("Frame/Languages/Lang_de"), nullptr);
    panel.OnSelectLang("fr");
    EXPECT_EQ(Texts().SelectedLocale(), "fr");
    EXPECT_EQ(decoy.SelectedLocale(), "de");
    EXPECT_EQ(CountOf("OnLangChanged"), 1);
    Localization::QuarnLocalization::SetService(&Texts());
}

}  // namespace
}  // namespace Quarn::Testing
