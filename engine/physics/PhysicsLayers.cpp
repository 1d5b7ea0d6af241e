/*
 * Keeps one process-wide table of layer names and a bit matrix in which bit b of row a tells
 * whether layers a and b touch. Setters log a bad layer number and change nothing, while lookups
 * answer it with a neutral value. Matrix changes raise a version, which the physics world compares
 * with the last one it saw before rereading its masks.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/core/Log.h"

namespace Engine {
namespace {

struct LayerTable {
    std::array<std::string, PhysicsLayers::kCount> names;
    std::array<uint32_t, PhysicsLayers::kCount> collides;
    uint64_t version = 1;

    LayerTable() { Reset(); }

    void Reset() {
        names.fill({});
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        collides.fill(PhysicsLayers::kAllLayers);
        // Counts on rather than restarting, so masks copied before a reset are seen to be stale.
        ++version;
    }
};

LayerTable& Table() {
    // Built on first use, so it is filled before any caller reads it.
    static LayerTable table;
    return table;
}

bool InRange(int layer) {
    return layer >= 0 && layer < PhysicsLayers::kCount;
}

}  // namespace

void PhysicsLayers::SetName(int layer, std::string_view name) {
    if (!InRange(layer)) {
        Log::Error("[Physics] layer {} is out of range 0..31; name \"{}\" ignored", layer, name);
        return;
    }
    Table().names[layer] = std::string(name);
}

std::string PhysicsLayers::NameOf(int layer) {
    return InRange(layer) ? Table().names[layer] : std::string();
}

int PhysicsLayers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty names, so an empty search would otherwise match the first of them.
    if (name.empty()) {
        return -1;
    }
    const auto& names = Table().names;
    for (int i = 0; i < kCount; ++i) {
        if (names[i] == name) {
            return i;
        }
    }
    return -1;
}

uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            // With the built-in names, "Water" (4) and "UI" (5) give 0x10 | 0x20 = 0x30.
            mask |= 1u << layer;
        }
    }
    return mask;
}

void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!InRange(a) || !InRange(b)) {
        Log::Error("[Physics] layer pair ({}, {}) is out of range 0..31", a, b);
        return;
    }
    auto& collides = Table().collides;
    ++Table().version;
    if (ignore) {
        collides[a] &= ~(1u << b);
        // Both rows change together: a step tests a pair from one side only, so the matrix must
        // stay symmetric.
        collides[b] &= ~(1u << a);
    } else {
        collides[a] |= 1u << b;
        collides[b] |= 1u << a;
    }
}

bool PhysicsLayers::IsCollisionIgnored(int a, int b) {
    if (!InRange(a) || !InRange(b)) {
        return true;
    }
    return (Table().collides[a] & (1u << b)) == 0;
}

uint32_t PhysicsLayers::CollisionMaskOf(int layer) {
    return InRange(layer) ? Table().collides[layer] : 0u;
}

uint64_t PhysicsLayers::MatrixVersion() {
    return Table().version;
}

void PhysicsLayers::ResetToDefaults() {
    Table().Reset();
}

}  // namespace Engine
