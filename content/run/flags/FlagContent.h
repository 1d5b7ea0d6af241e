// FlagContent: the run scene's flag-gate groups.
#pragma once

#include "run/FlagGroupManager.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Quarn::Flag {
class FlagGroupCreator;
}

namespace Quarn::Content {

/// Fills a group's root: two flags across the lane, each a pole, a banner and a thin trigger
/// volume, indexed from the left.
void BuildFlagGroup(Engine::SceneObject& root);

/// Adds the creator of flag groups to the run scene, making its groups with BuildFlagGroup and
/// dealing their bonuses with deal (the item manager's flag-bonus draw).
Flag::FlagGroupCreator& BuildFlagGroupCreator(Engine::Scene& scene, Flag::FlagBuffDealer deal);

}  // namespace Quarn::Content
