// ChapterQuestPanel: the lobby's chapter quest panel, one chapter at a time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "economy/ChapterQuestData.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/panels/UIPanel.h"
#include "framework/save/QuarnItem.h"
#include "framework/vocab/GameMode.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Quarn::Main {
class PlayState;
}

namespace Quarn::UI {

class ChapterQuestEntry;

/// Opened by the hub on "OpenChapterQuest" at the chapter last chosen on the play button. Its
/// rows list claimable quests first, then open ones, then claimed ones; the arrows move through
/// the chapters of the mode list.
class ChapterQuestPanel : public UIPanel {
public:
    Engine::Ref<Engine::SceneObject> entryRoot;
    /// Makes one row under the root (the row template).
    std::function<ChapterQuestEntry*(Engine::SceneObject& parent)> entryTemplate;
    Engine::Ref<Engine::Text> chapterTitle;
    Engine::Ref<Engine::Button> nextChapterButton;
    Engine::Ref<Engine::Button> previousChapterButton;

    /// The app root that keeps the chapter shown, where the lobby's chapter badges read it, set
    /// by the template (none: the panel keeps its own).
    Main::PlayState* app = nullptr;

    /// The chapter shown (shared with the lobby's chapter badges).
    Main::GameMode& curMode() const;

    void ChangeMode(Event::EventArgs& args);
    void UpdateQuestEntry();
    std::vector<Game::ChapterQuestData> GetChapterQuestData() const;
    static std::string GetTitle(const std::string& mode,
                                const std::vector<std::string>& conditions);
    void UpdateTitle();
    void UpdateChapterButton();
    void TakeReward(const Common::QuarnItem& item, const std::string& questID);
    void OnClickNextChapter();
    void OnClickPreviousChapter();

    void OnStart() override;
    void OnDestroy() override;

protected:
    void OnOpenPanel() override;

private:
    static std::vector<Main::GameMode> Modes();
    int Position() const;
    void MoveTo(int index);
    Event::SubscriptionList subscriptions_;
    mutable Main::GameMode detached_ = Main::GameMode::Normal;
};

}  // namespace Quarn::UI
