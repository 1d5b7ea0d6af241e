// RedDotUI: a badge object that mirrors one node of the badge tree.
#include "lobby/reddot/RedDotUI.h"

#include <algorithm>

#include "lobby/reddot/RedDotKeys.h"
#include "lobby/reddot/RedDotManager.h"

namespace Quarn::RedDot {

void RedDotUI::OnStart() {
    if (!m_redDotKey.IsKeyNotDefinedYet() && !Key().empty() && !isRegistered) {
        RegisterRedDot();
    }
}

void RedDotUI::Setup(const std::string& newKey, Engine::SceneObject* indicator) {
    const auto& known = RedDotKeys::GetAllAttribute();
    if (std::find(known.begin(), known.end(), newKey) != known.end()) {
        m_redDotKey.m_predefinedKey = newKey;
    } else {
        m_redDotKey.useCustomKey(true);
        m_redDotKey.m_customKey = newKey;
    }
    redDotIndicator = indicator;
    RegisterRedDot();
}

void RedDotUI::RegisterRedDot() {
    RedDotManager* manager = RedDotManager::Instance();
    node = manager->TryGetRegisterNode(Key());
    token_ = node->RegisterCallback([this](bool lit) { UpdateRedDot(lit); });
    UpdateRedDot(manager->GetNodeState(Key()));
    isRegistered = true;
}

void RedDotUI::Unregister() {
    if (!isRegistered || node == nullptr) {
        return;
    }
    isRegistered = false;
    m_redDotKey.m_customKey.clear();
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
