// TutorialTarget: marks a lobby control as a target of the guided steps.
#include "lobby/tutorial/TutorialTarget.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "lobby/tutorial/TutorialEvents.h"

namespace Quarn::Tutorial {

void TutorialTarget::OnStart() {
    Bus::Send<Bus::RegisterTutorialTarget>(m_objKey, m_target.Get());
    Destroy();
}

}  // namespace Quarn::Tutorial
