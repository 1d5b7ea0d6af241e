// The language panel: a known locale is selected and remembered across a restart.
#include <gtest/gtest.h>

#include <fstream>

#include "LobbyFixture.h"
#include "lobby/account/LangPanel.h"

namespace Quarn::Testing {
namespace {

// Selects languages through the panel, with two small locale files, and checks the displayed text,
// the bus event and the stored preference. The constructor replaces the base fixture's
// localization service with its own, starting in "en", and opens the panel before the test body
// runs.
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
        // The base fixture does not record this event by itself; without the call, the count of 0
        // for an unknown code would prove nothing.
        Listen("OnLangChanged");
        Engine::SceneObject& object = World().CreateObject("LangPanel");
        panel_ = &object.AddComponent<Lobby::LangPanel>();
        panel_->OpenPanel();
        World().Step(1.0f / 60.0f);
    }
    // The service is detached here because localization_ is destroyed right after this body, while
    // the base destructor still runs frames.
    ~LangPanelTest() override { Localization::QuarnLocalization::SetService(nullptr); }
    Lobby::LangPanel& Panel() { return *panel_; }

private:
    std::unique_ptr<Engine::Localization> localization_;
    Lobby::LangPanel* panel_ = nullptr;
};

TEST_F(LangPanelTest, AKnownLocaleIsShownAndStoredForTheNextStart) {
    Panel().OnSelectLang("fr");
    EXPECT_EQ(Localization::QuarnLocalization::Get("Lobby_Play"), "JOUER");
    EXPECT_EQ(CountOf("OnLangChanged"), 1);
    // A restart opens the store afresh: the choice is on disk once the quit has waited for it.
    World().SendApplicationQuit();
    // A second store on the same file, so the value read comes from disk and not from the first
    // store's memory.
    Engine::Preferences reopened(Folder() / "prefs.db");
    EXPECT_EQ(reopened.GetString("selected_locale"), "fr");
}

TEST_F(LangPanelTest, AnUnknownCodeChangesNothing) {
    Panel().OnSelectLang("xx");
    EXPECT_EQ(Localization::QuarnLocalization::Get("Lobby_Play"), "PLAY");
    EXPECT_EQ(CountOf("OnLangChanged"), 0);
    EXPECT_TRUE(Panel().IsOpen());
}

}  // namespace
}  // namespace Quarn::Testing
