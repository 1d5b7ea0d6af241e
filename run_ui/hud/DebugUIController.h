// DebugUIController: the developers' test controls of a run (builds with assertions only).
#pragma once

#ifndef NDEBUG

#include "engine/core/Component.h"

namespace Quarn::UI {

/// Each operation is bound to a test control and changes the running run's hero sheet.
class DebugUIController : public Engine::Component {
public:
    void AddStealHealth();
    void AddAttackFreq();
    void OpenPausePanel();
    void AddDoubleArrow() {}
    void AddCritRate();
    void StageCheckMode();
};

}  // namespace Quarn::UI

#endif
