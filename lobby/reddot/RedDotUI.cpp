// RedDotUI: a badge object that mirrors one node of the badge tree.
#include "lobby/reddot/RedDotUI.h"

#include "lobby/reddot/RedDotManager.h"

namespace Quarn::RedDot {

void RedDotUI::OnStart() {
    if (!key.empty() && !isRegistered) {
        RegisterRedDot();
    }
}

void RedDotUI::Setup(const std::string& newKey, Engine::SceneObject* indicator) {
    key = newKey;
    redDotIndicator = indicator;
    RegisterRedDot();
}

void RedDotUI::RegisterRedDot() {
    RedDotManager* manager = RedDotManager::Instance();
    node = manager->TryGetRegisterNode(key);
    token_ = node->RegisterCallback([this](bool lit) { UpdateRedDot(lit); });
    UpdateRedDot(manager->GetNodeState(key));
    isRegistered = true;
}

void RedDotUI::Unregister() {
    if (!isRegistered || node == nullptr) {
        return;
    }
    isRegistered = false;
    // Nodes live as long as their manager, which outlives every lobby screen but not the app.
    if (RedDotManager::IsExist()) {
        node->UnregisterCallback(token_);
    }
    node = nullptr;
    UpdateRedDot(false);
}

void RedDotUI::OnDestroy() {
    Unregister();
}

void RedDotUI::UpdateRedDot(bool isActive) {
    if (Engine::SceneObject* indicator = redDotIndicator.Get()) {
        indicator->SetActive(isActive);
    }
}

}  // namespace Quarn::RedDot
