// RedDotUI: a badge object that mirrors one node of the badge tree.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "lobby/reddot/RedDotKeySelector.h"

namespace Quarn::RedDot {

class RedDotNode;

/// Shows redDotIndicator exactly while its node is lit. With a key chosen before start it binds
/// itself at start (unless the key is marked as given at run time); screens that learn the key
/// later call Setup (and Unregister first to bind another key). A key nothing registers gets
/// an empty node and stays dark.
class RedDotUI : public Engine::Component {
public:
    /// The node's key (chosen by the scene, or by Setup).
    RedDotKeySelector m_redDotKey;
    /// The badge shown while lit; may be absent.
    Engine::Ref<Engine::SceneObject> redDotIndicator;

    /// The key in use.
    const std::string& Key() const { return m_redDotKey.GetKey(); }
    /// Binds the key: a catalogue key as the predefined one, any other as the custom key.
    void Setup(const std::string& newKey, Engine::SceneObject* indicator);
    void RegisterRedDot();
    void Unregister();
    bool IsRegistered() const { return isRegistered; }

    void OnStart() override;
    void OnDestroy() override;

private:
    void UpdateRedDot(bool isActive);

    bool isRegistered = false;
    RedDotNode* node = nullptr;
    Engine::EventToken token_ = 0;
};

}  // namespace Quarn::RedDot
