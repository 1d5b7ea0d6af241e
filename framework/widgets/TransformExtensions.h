// TransformExtensions: clearing a transform's children before a list is refilled.
#pragma once

namespace Engine {
class Transform;
}

namespace Quarn::Extensions {

/// Operations panels use to empty a list. Destruction is deferred to the end of the frame, so
/// the children stay countable and visible until then.
class TransformExtensions {
public:
    /// Destroys every child's object, from the last child to the first.
    static void DestroyAllChildren(Engine::Transform& parent);
    /// The same for the children active in the hierarchy only.
    static void DestroyAllActiveChildren(Engine::Transform& parent);
};

}  // namespace Quarn::Extensions
