// UIPackRoot: the packs of one period with the countdown to its end.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/buybuttons/IAPProductConfig.h"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine

namespace Quarn::Lobby {

class UIPackItem;

/// Makes one cell per pack when it starts and counts down to the end of its period (the next
/// game day, Monday-based week or month); a list of another period writes "n/A".
class UIPackRoot : public Engine::Component {
public:
    std::vector<const Store::IAPProductConfig*> m_packConfigs;
    /// Builds one pack cell under the root (set by the builder).
    std::function<UIPackItem&(Engine::SceneObject& root)> m_packItem;
    Engine::Ref<Engine::SceneObject> m_packItemRoot;
    Engine::Ref<Engine::Text> m_countDown;
    Store::IAPProductConfig::LimitType m_limitType = Store::IAPProductConfig::LimitType::Daily;

    void OnStart() override;
};

}  // namespace Quarn::Lobby
