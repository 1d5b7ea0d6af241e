// UIPackPanel: the in-run codex of every scroll, with the ones owned in this run marked.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "framework/vocab/ScrollType.h"
#include "run_ui/UIInGamePanel.h"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine
namespace Quarn::Common {
class UIItem;
}
namespace Quarn::Game {
struct ScrollData;
}

namespace Quarn::UI {

/// Lists the catalogue's scrolls, except the excluded kinds, ordered by kind (built once, at
/// the first opening), marks the owned ones at every opening and shows the pressed one's name
/// and description.
class UIPackPanel : public UIInGamePanel {
public:
    Engine::Ref<Engine::SceneObject> scrollItemRoot;
    Engine::ObjectTemplate scrollItemTemplate;
    Engine::Ref<Engine::Text> scrollNameText;
    Engine::Ref<Engine::Text> scrollDescText;
    Engine::Ref<Common::UIItem> m_uiItemDetail;
    std::vector<Game::ScrollType> excludeScrollTypes;
    int currentSelectIdx = -1;
    Engine::Ref<Engine::SceneObject> m_DebugGetScrollBtn;

    void Setup();
    void OnSelectScroll(int selectIdx);
    /// A level scroll's text of its current level (at least 1, at most its top), backslash-n
    /// as line breaks; another scroll's own description.
    static std::string GetScrollDesc(const Game::ScrollData& scrollData);
    void ClearSelection();
    void CloseScrollDetailPanel();
    void OnDebugGetScroll() {}

    const std::vector<const Game::ScrollData*>& AllScrolls() const { return m_allScrolls; }

protected:
    void OnOpenPanel() override;

private:
    std::vector<const Game::ScrollData*> m_allScrolls;
    bool sorted_ = false;
};

}  // namespace Quarn::UI
