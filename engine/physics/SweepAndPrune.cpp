#include "engine/physics/SweepAndPrune.h"

#include <algorithm>

namespace Engine {

void SweepAndPrune::Update(std::span<const Bounds> bounds, std::span<const uint8_t> live) {
    const size_t slots = std::min(bounds.size(), live.size());
    seen_.assign(slots, 0);

    // Keep last step's order for the slots still live, so the sort below has little to do.
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const uint32_t slot = entries_[i].slot;
        if (slot < slots && live[slot] && !seen_[slot]) {
            seen_[slot] = 1;
            entries_[kept++] = MakeEntry(bounds[slot], slot, live[slot]);
        }
    }
    entries_.resize(kept);
    for (uint32_t slot = 0; slot < slots; ++slot) {
        if (live[slot] && !seen_[slot]) {
            entries_.push_back(MakeEntry(bounds[slot], slot, live[slot]));
        }
    }

    where_.assign(slots, kAbsent);
    arriving_.clear();
    anyLeft_ = false;
    placedAny_ = false;
    moved_.clear();
    longestShrank_ = false;
    tracking_ = !SortAndMeasure(false);
}

void SweepAndPrune::PlaceComingOrGoing(uint32_t slot, const Bounds& box, uint8_t live) {
    if (slot >= where_.size()) {
        where_.resize(slot + 1, kAbsent);
    }
    const uint32_t at = where_[slot];
    if (at == kAbsent) {
        if (live != 0) {
            arriving_.push_back(MakeEntry(box, slot, live));
        }
    } else if (live != 0) {
        entries_[at] = MakeEntry(box, slot, live);
    } else {
        entries_[at].flags = 0;
        where_[slot] = kAbsent;
        anyLeft_ = true;
    }
}

void SweepAndPrune::Refresh() {
    // Nothing placed since the last order was made: it and the longest entry stand.
    if (!placedAny_) {
        return;
    }
    placedAny_ = false;
    const bool placesKept = !anyLeft_ && arriving_.empty();
    if (placesKept && tracking_ && KeepOrder()) {
        return;
    }
    moved_.clear();
    longestShrank_ = false;
    if (anyLeft_) {
        std::erase_if(entries_, [](const Entry& e) { return e.flags == 0; });
        anyLeft_ = false;
    }
    if (!arriving_.empty()) {
        std::sort(arriving_.begin(), arriving_.end(),
                  [](const Entry& a, const Entry& b) { return a.slot < b.slot; });
        entries_.insert(entries_.end(), arriving_.begin(), arriving_.end());
        arriving_.clear();
    }
    tracking_ = !SortAndMeasure(placesKept);
}

bool SweepAndPrune::KeepOrder() {
    // The last sort left every neighbour after one that does not start past it, and the
    // entries that did not move kept their starts: when each moved one still sits so between
    // its neighbours, the sort below would move nothing.
    const size_t n = entries_.size();
    const Entry* const entries = entries_.data();
    for (const uint32_t at : moved_) {
        const float minZ = entries[at].minZ;
        if ((at > 0 && entries[at - 1].minZ > minZ) ||
            (at + 1 < n && minZ > entries[at + 1].minZ)) {
            return false;
        }
    }
    if (longestShrank_) {
        float longest = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            longest = std::max(longest, entries[i].maxZ - entries[i].minZ);
        }
        maxLengthZ_ = longest;
    } else {
        for (const uint32_t at : moved_) {
            maxLengthZ_ = std::max(maxLengthZ_, entries[at].maxZ - entries[at].minZ);
        }
    }
    moved_.clear();
    longestShrank_ = false;
    return true;
}

bool SweepAndPrune::SortAndMeasure(bool placesKept) {
    // Insertion sort: linear when the order barely changed. The longest entry is measured on
    // the way (each entry is met once at its old place), and when no entry came or went only
    // the entries the sort shifts need their place written again.
    float longest = 0.0f;
    bool reordered = false;
    const size_t n = entries_.size();
    Entry* const entries = entries_.data();
    uint32_t* const where = where_.data();
    for (size_t i = 0; i < n; ++i) {
        const float minZ = entries[i].minZ;
        longest = std::max(longest, entries[i].maxZ - minZ);
        if (i == 0 || !(entries[i - 1].minZ > minZ)) {
            continue;  // in place already
        }
        reordered = true;
        const Entry e = entries[i];
        size_t j = i;
        while (j > 0 && entries[j - 1].minZ > e.minZ) {
            entries[j] = entries[j - 1];
            if (placesKept) {
                where[entries[j].slot] = static_cast<uint32_t>(j);
            }
            --j;
        }
        entries[j] = e;
        if (placesKept) {
            where[e.slot] = static_cast<uint32_t>(j);
        }
    }
    maxLengthZ_ = longest;
    if (!placesKept) {
        for (size_t i = 0; i < n; ++i) {
            where[entries[i].slot] = static_cast<uint32_t>(i);
        }
    }
    return reordered;
}

std::span<const SweepAndPrune::Entry> SweepAndPrune::CandidatesFrom(float zMin) const {
    // An entry that starts before zMin - (longest entry) cannot reach zMin.
    const float from = zMin - maxLengthZ_;
    auto lo = std::lower_bound(entries_.begin(), entries_.end(), from,
                               [](const Entry& e, float z) { return e.minZ < z; });
    return {lo, entries_.end()};
}

std::span<const SweepAndPrune::Entry> SweepAndPrune::CandidatesInZ(float zMin, float zMax) const {
    const std::span<const Entry> from = CandidatesFrom(zMin);
    auto hi = std::upper_bound(from.begin(), from.end(), zMax,
                               [](float z, const Entry& e) { return z < e.minZ; });
    return {from.begin(), hi};
}

}  // namespace Engine
