// UIEnhanceMain: the enhancement page, which holds the gold page and the mastery page.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Quarn::Lobby {

/// Shows the gold page and hides the mastery page when it starts: the gold page is the
/// enhancement page's only page until the mastery tree has its screen.
class UIEnhanceMain : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> m_goldPage;
    Engine::Ref<Engine::SceneObject> m_masteryPage;

    void OnStart() override;
};

}  // namespace Quarn::Lobby
