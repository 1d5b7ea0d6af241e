// InSceneSingleton: single-instance manager that lives and dies with its scene.
#pragma once

#include "framework/singletons/BaseMonoSingleton.h"

namespace Quarn::Framework {

/// Base of the run's managers and other per-scene managers: found like BaseMonoSingleton,
/// never created, destroyed with its scene. Once its scene is gone the slot reads empty until
/// the next scene's manager registers itself or is found.
template <class T>
class InSceneSingleton : public BaseMonoSingleton<T> {
protected:
    InSceneSingleton() = default;
};

}  // namespace Quarn::Framework
