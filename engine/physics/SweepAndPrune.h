#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/Bounds.h"

namespace Engine {

/// Broad phase: world boxes kept sorted by their start along the lane axis (z). Between
/// steps the bodies move a little, so the previous order is almost right and an insertion
/// sort restores it in close to linear time; the sweep then compares only boxes whose z
/// ranges overlap. Cost grows with the number of neighbours, not with all pairs.
/// Slots are the caller's indices; a slot whose live value is 0 is left out, and the value
/// is kept as the entry's flags so a sweep can skip pairs cheaply.
///
/// A caller that knows which boxes changed places only those (Place) and then restores the
/// order (Refresh): the entries come out exactly as a full Update of every box would leave
/// them, so what reads them (pairs, queries and their order) cannot tell the two apart.
class SweepAndPrune {
public:
    struct Entry {
        float minZ, maxZ;
        float minX, maxX;
        float minY, maxY;
        uint32_t slot;
        uint8_t flags;
    };

    /// Takes the boxes of this step: `bounds[i]` for slot i, used when `live[i]` is non-zero.
    void Update(std::span<const Bounds> bounds, std::span<const uint8_t> live);
    /// Changes one slot's box before the next Refresh; live 0 takes the slot out. Each slot
    /// at most once between two Refresh calls.
    void Place(uint32_t slot, const Bounds& box, uint8_t live) {
        placedAny_ = true;
        // Inline for a box that moved, most of a step's places.
        if (live != 0 && slot < where_.size() && where_[slot] != kAbsent) {
            const uint32_t at = where_[slot];
            Entry& e = entries_[at];
            const float oldLength = e.maxZ - e.minZ;
            e = MakeEntry(box, slot, live);
            if (tracking_) {
                // The longest entry grew shorter: only a measure of them all finds the new one.
                longestShrank_ |= oldLength == maxLengthZ_ && e.maxZ - e.minZ < oldLength;
                moved_.push_back(at);
            }
            return;
        }
        PlaceComingOrGoing(slot, box, live);
    }
    /// Takes the placed boxes in: kept slots keep their place in the order, slots that came
    /// in follow in the order of their numbers, then the order along z is restored.
    void Refresh();

    /// Calls `visit(slotA, slotB)` once for every pair of live boxes that overlap and of
    /// which at least one has a flag of `anyFlags`.
    template <typename Visit>
    void ForEachOverlappingPair(Visit&& visit, uint8_t anyFlags = 0xFF) const {
        // The walk's bounds in locals: a visit writes memory, after which members would be
        // read again.
        const Entry* const entries = entries_.data();
        const size_t n = entries_.size();
        for (size_t i = 0; i + 1 < n; ++i) {
            const float reach = entries[i].maxZ;
            for (size_t j = i + 1; j < n && !(entries[j].minZ > reach); ++j) {
                const Entry& a = entries[i];
                const Entry& b = entries[j];
                if (((a.flags | b.flags) & anyFlags) != 0 && a.minX <= b.maxX && b.minX <= a.maxX &&
                    a.minY <= b.maxY && b.minY <= a.maxY) {
                    visit(a.slot, b.slot);
                }
            }
        }
    }

    /// The sorted entries whose z range may meet [zMin, zMax]: every entry in the returned
    /// span starts at or before zMax; callers still check maxZ >= zMin.
    std::span<const Entry> CandidatesInZ(float zMin, float zMax) const;
    /// The sorted entries from the first whose z range may reach zMin to the last: a query
    /// that walks them stops at the first entry starting past its own end (one search, not
    /// the two CandidatesInZ makes); callers still check maxZ >= zMin.
    std::span<const Entry> CandidatesFrom(float zMin) const;

    /// Every entry, sorted by the start along z.
    std::span<const Entry> Entries() const { return entries_; }

private:
    static constexpr uint32_t kAbsent = ~0u;

    static Entry MakeEntry(const Bounds& b, uint32_t slot, uint8_t flags) {
        const glm::vec3 lo = b.Min(), hi = b.Max();
        return {lo.z, hi.z, lo.x, hi.x, lo.y, hi.y, slot, flags};
    }
    // Place for a slot that comes in or leaves.
    void PlaceComingOrGoing(uint32_t slot, const Bounds& box, uint8_t live);

    // placesKept: no entry came or went since the places were last written. True when an
    // entry had to move.
    bool SortAndMeasure(bool placesKept);
    // When every moved entry still stands in order beside its neighbours, so that the order
    // stands as a whole, takes their lengths into the longest and returns true.
    bool KeepOrder();

    std::vector<Entry> entries_;
    std::vector<uint8_t> seen_;
    // The entry of each slot (kAbsent when out), kept through every reordering.
    std::vector<uint32_t> where_;
    std::vector<Entry> arriving_;  // placed slots that had no entry
    bool anyLeft_ = false;         // a placed slot left: its entry's flags are 0
    bool placedAny_ = false;       // a slot was placed since the last Refresh or Update
    // The entries of kept slots placed since then, and whether one that was the longest grew
    // shorter.
    std::vector<uint32_t> moved_;
    bool longestShrank_ = false;
    // Whether moved_ is kept: not after a sort that had to reorder, as boxes that pass one
    // another now mostly do so again at the next refresh, which then sorts at once.
    bool tracking_ = true;
    float maxLengthZ_ = 0.0f;
};

}  // namespace Engine
