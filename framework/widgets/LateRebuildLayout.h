// LateRebuildLayout: rebuilds its own layout late in every frame.
#pragma once

#include "engine/core/Component.h"

namespace Quarn::Framework {

/// For small layouts whose sizes settle only after their content changed in the frame: from
/// its start on, late in every frame while enabled, it forces an immediate layout rebuild of its
/// own rectangle (it must sit on a UI object). A full rebuild every frame: keep it off large
/// subtrees.
class LateRebuildLayout : public Engine::Component {
public:
    /// Set at start and never cleared.
    bool m_needRebuild = false;

    void OnStart() override;
    void OnLateUpdate() override;
};

}  // namespace Quarn::Framework
