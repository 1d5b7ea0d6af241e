// ChapterQuestEntry: one row of the chapter quest panel.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/save/QuarnItem.h"

namespace Engine {
class Text;
}
namespace Quarn::Common {
class UIItem;
}

namespace Quarn::UI {

/// The reward, the conditions' text, a take button while claimable and a mask once claimed.
class ChapterQuestEntry : public Engine::Component {
public:
    Engine::Ref<Common::UIItem> uiItem;
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::SceneObject> takeRewardBtn;
    Engine::Ref<Engine::SceneObject> completedMask;
    std::string questID;
    Common::QuarnItem rewardItem{"", Framework::Decimal(0)};
    std::function<void(const Common::QuarnItem&, const std::string&)> callback;

    void SetUp(const Common::QuarnItem& item, const std::string& content, int state,
               const std::string& id);
    void SetUp(std::function<void(const Common::QuarnItem&, const std::string&)> onTake);
    /// The take button's action.
    void OnClickTakeReward();
};

}  // namespace Quarn::UI
