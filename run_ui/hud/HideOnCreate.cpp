// HideOnCreate: keeps test controls out of normal play.
#include "run_ui/hud/HideOnCreate.h"

#include "engine/core/SceneObject.h"

namespace Quarn::UI {

void HideOnCreate::OnCreate() {
    GetSceneObject().SetActive(false);
}

}  // namespace Quarn::UI
