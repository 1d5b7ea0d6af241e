// Engine::UiGeneration: a counter of UI component creations and destructions.
#pragma once

#include <cstdint>

namespace Engine {

/// Rect transforms cache which UI components sit on their object (graphic, canvas group,
/// mask, canvas, control), and the UI system caches what it gathered for hit tests. Both are
/// valid until a UI component is made or destroyed, which bumps this counter. Main thread.
class UiGeneration {
public:
    static uint64_t Current() { return value_; }
    static void Bump() { ++value_; }

private:
    static inline uint64_t value_ = 1;
};

}  // namespace Engine
