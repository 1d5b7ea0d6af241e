// TutorialTarget: marks a lobby control as a target of the guided steps.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
}

namespace Quarn::Tutorial {

/// Announces its image under its key on its first frame (after the scene has set both), then
/// removes itself: the tutorial manager keeps the target from then on.
class TutorialTarget : public Engine::Component {
public:
    std::string m_objKey;
    Engine::Ref<Engine::Image> m_target;

    void OnStart() override;
};

}  // namespace Quarn::Tutorial
