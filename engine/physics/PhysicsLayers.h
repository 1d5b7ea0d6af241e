#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

/// The 32 named physics layers and the matrix of which layers touch which. Like any
/// project setting these are process-wide: content names its layers once at start-up and
/// every scene object's layer number refers to them. Layer 0 is "Default", 2 is
/// "Ignore Raycast" (left out of the default ray-cast mask) and 5 is "UI"; all layer pairs
/// collide until told otherwise.
class PhysicsLayers {
public:
    static constexpr int kCount = 32;
    /// Every layer except "Ignore Raycast": what a query uses when no mask is given.
    static constexpr uint32_t kDefaultRaycastMask = ~(1u << 2);
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    /// Names layer `layer` (0..31); an out-of-range number is logged and ignored.
    static void SetName(int layer, std::string_view name);
    /// The name of `layer`, empty when unnamed or out of range.
    static std::string NameOf(int layer);
    /// The number of the layer called `name`, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// The mask with one bit per named layer; unknown names are skipped.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);

    /// Makes layers `a` and `b` pass through each other (true) or touch again (false).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// True when `a` and `b` are set to pass through each other.
    static bool IsCollisionIgnored(int a, int b);
    /// The mask of the layers that touch `layer`.
    static uint32_t CollisionMaskOf(int layer);
    /// Grows whenever the matrix may have changed, so a copy of its masks stays good while
    /// this has not.
    static uint64_t MatrixVersion();

    /// Back to the built-in names and a full matrix (for tests and a fresh start).
    static void ResetToDefaults();
};

}  // namespace Engine
