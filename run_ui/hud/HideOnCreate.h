// HideOnCreate: keeps test controls out of normal play.
#pragma once

#include "engine/core/Component.h"

namespace Quarn::UI {

/// Deactivates the object it is placed on as soon as it is added.
class HideOnCreate : public Engine::Component {
public:
    void OnCreate() override;
};

}  // namespace Quarn::UI
