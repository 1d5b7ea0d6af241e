// UIEnhanceMain: the enhancement page, which holds the gold page and the mastery page.
#include "economy/enhance/UIEnhanceMain.h"

namespace Quarn::Lobby {

void UIEnhanceMain::OnStart() {
    if (Engine::SceneObject* gold = m_goldPage.Get()) {
        gold->SetActive(true);
    }
    if (Engine::SceneObject* mastery = m_masteryPage.Get()) {
        mastery->SetActive(false);
    }
}

}  // namespace Quarn::Lobby
