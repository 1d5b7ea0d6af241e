// UIPackRoot: the packs of one period with the countdown to its end.
#include "lobby/shop/UIPackRoot.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/clock/TimeManager.h"
#include "framework/widgets/CountDownText.h"
#include "lobby/shop/UIPackItem.h"

namespace Quarn::Lobby {

using LimitType = Store::IAPProductConfig::LimitType;

// Builds the pack cells once at start, in list order, then starts the countdown. The two halves
// are independent: without a cell root or builder the countdown still runs, and without a label
// the cells are still made.
void UIPackRoot::OnStart() {
    if (Engine::SceneObject* root = m_packItemRoot.Get(); root != nullptr && m_packItem) {
        for (const Store::IAPProductConfig* product : m_packConfigs) {
            m_packItem(*root).Setup(product);
        }
    }
    Engine::Text* label = m_countDown.Get();
    if (label == nullptr) {
        return;
    }
    Framework::TimeManager* clock = Framework::TimeManager::Instance();
    std::optional<Framework::DateTime> end;
    switch (m_limitType) {
        case LimitType::Daily:
            end = clock->GetGameTomorrow();
            break;
        case LimitType::Weekly:
            end = clock->GetGameNextWeek();
            break;
        case LimitType::Monthly:
            end = clock->GetGameNextMonth();
            break;
        // These types have no period end to count to. Returning here also means end holds a value
        // whenever it is dereferenced below.
        case LimitType::None:
        case LimitType::Lifetime:
            label->SetText("n/A");
            return;
    }
    auto* countdown = label->GetSceneObject().GetComponent<UI::CountDownText>();
    // Reuses a countdown already on the label's object, so two of them never write to the same
    // text.
    if (countdown == nullptr) {
        countdown = &label->GetSceneObject().AddComponent<UI::CountDownText>();
    }
    countdown->m_countDownText = label;
    countdown->Setup(*end, std::nullopt);
}

}  // namespace Quarn::Lobby
