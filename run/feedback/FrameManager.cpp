#include "run/feedback/FrameManager.h"

namespace Quarn::Game {

void FrameManager::OnUpdate() {
    if (!OnFrameUpdate.Empty()) {
        OnFrameUpdate.Invoke();
    }
}

}  // namespace Quarn::Game
