#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/SweepAndPrune.h"

namespace Engine {
namespace {

using PairSet = std::set<std::pair<uint32_t, uint32_t>>;

// A slot whose live value is zero takes no part, whatever its box.
PairSet BruteForce(const std::vector<Bounds>& boxes, const std::vector<uint8_t>& live) {
    PairSet pairs;
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        for (uint32_t j = i + 1; j < boxes.size(); ++j) {
            if (live[i] && live[j] && boxes[i].Intersects(boxes[j])) {
                pairs.insert({i, j});
            }
        }
    }
    return pairs;
}

// The two slots may come in either order, so they are sorted first; (5, 2) after (2, 5) then fails
// to insert and is noticed.
PairSet Swept(const SweepAndPrune& sap) {
    PairSet pairs;
    sap.ForEachOverlappingPair([&](uint32_t a, uint32_t b) {
        EXPECT_TRUE(pairs.insert({std::min(a, b), std::max(a, b)}).second) << "pair reported twice";
    });
    return pairs;
}

TEST(SweepAndPruneTest, FindsExactlyTheOverlappingPairsAsBoxesMove) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-1.0f, 1.0f), z(0.0f, 60.0f), size(0.1f, 1.5f);
    std::vector<Bounds> boxes(120);
    std::vector<uint8_t> live(boxes.size(), 1);
    for (Bounds& b : boxes) {
        b = Bounds({x(rng), 0, z(rng)}, {size(rng), size(rng), size(rng)});
    }
    SweepAndPrune sap;
    for (int step = 0; step < 20; ++step) {
        for (size_t i = 0; i < boxes.size(); ++i) {
            // Boxes moving both ways overtake one another, so their order along z keeps changing
            // between updates.
            boxes[i].center.z += (i % 3 == 0 ? 0.4f : -0.2f);
            // Slot 3, for example, is out at step 8 and back at step 9.
            live[i] = (i + step) % 11 != 0;  // some leave and come back
        }
        sap.Update(boxes, live);
        ASSERT_EQ(Swept(sap), BruteForce(boxes, live)) << "step " << step;
    }
}

TEST(SweepAndPruneTest, PlacingOnlyTheChangedBoxesLeavesWhatAFullUpdateLeaves) {
    // Queries take the first of equal hits in the entries' order, so the order must match too.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-1.0f, 1.0f), z(0.0f, 40.0f), size(0.1f, 1.5f);
    std::uniform_int_distribution<int> pick(0, 9);
    std::vector<Bounds> boxes(80);
    std::vector<uint8_t> live(boxes.size(), 0);
    SweepAndPrune full, placed;
    for (int step = 0; step < 60; ++step) {
        for (uint32_t i = 0; i < boxes.size(); ++i) {
            const int roll = pick(rng);
            const uint8_t was = live[i];
            bool changed = false;
            if (roll == 0) {
                // Even slots come in with 1 and odd ones with 2; any nonzero value counts as live.
                live[i] = live[i] == 0 ? static_cast<uint8_t>(1 + i % 2) : 0;  // leaves or comes
                changed = live[i] != was;
            }
            // Roll 0 also lands here, so a slot that comes or leaves gets a new box too. At step 0
            // even slots that are not live are placed.
            if (roll <= 3 || step == 0) {  // moves, or is placed anew in the same slot
                boxes[i] = Bounds({x(rng), 0, z(rng)}, {size(rng), size(rng), size(rng)});
                changed = true;
            }
            if (changed) {
                placed.Place(i, boxes[i], live[i]);
            }
        }
        full.Update(boxes, live);
        placed.Refresh();
        const auto a = full.Entries(), b = placed.Entries();
        ASSERT_EQ(a.size(), b.size()) << "step " << step;
        for (size_t k = 0; k < a.size(); ++k) {
            ASSERT_EQ(a[k].slot, b[k].slot) << "step " << step << " entry " << k;
            ASSERT_EQ(a[k].flags, b[k].flags);
            // Compared without tolerance, since both sides are given the same boxes.
            ASSERT_EQ(a[k].minZ, b[k].minZ);
            ASSERT_EQ(a[k].maxX, b[k].maxX);
        }
        ASSERT_EQ(Swept(placed), BruteForce(boxes, live)) << "step " << step;
    }
}

// Steps in which boxes only move or change length, most a little, some past a neighbour, and
// the longest ones shrink and grow: the entries kept in place, their order and the span a
// query starts from are those a full update of every box gives.
TEST(SweepAndPruneTest, BoxesThatOnlyMoveKeepTheOrderAndReachOfAFullUpdate) {
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> x(-1.0f, 1.0f), z(0.0f, 40.0f), nudge(-0.3f, 0.3f),
        size(0.1f, 1.5f), length(0.1f, 6.0f);
    std::uniform_int_distribution<int> pick(0, 59);  // a box or two a step
    std::vector<Bounds> boxes(80);
    std::vector<uint8_t> live(boxes.size(), 1);
    for (Bounds& box : boxes) {
        box = Bounds({x(rng), 0, z(rng)}, {size(rng), size(rng), size(rng)});
    }
    SweepAndPrune full, placed;
    placed.Update(boxes, live);
    for (int step = 0; step < 2000; ++step) {
        for (uint32_t i = 0; i < boxes.size(); ++i) {
            const int roll = pick(rng);
            if (roll == 0) {
                boxes[i].center.z += nudge(rng);
            } else if (roll == 1) {
                boxes[i].extents.z = length(rng) * 0.5f;  // now and then the longest
            } else if (roll == 2 && step % 200 == 0) {
                boxes[i].center.z = z(rng);
            } else {
                continue;
            }
            placed.Place(i, boxes[i], live[i]);
        }
        full.Update(boxes, live);
        placed.Refresh();
        const auto a = full.Entries(), b = placed.Entries();
        ASSERT_EQ(a.size(), b.size());
        for (size_t k = 0; k < a.size(); ++k) {
            ASSERT_EQ(a[k].slot, b[k].slot) << "step " << step << " entry " << k;
            ASSERT_EQ(a[k].minZ, b[k].minZ);
            ASSERT_EQ(a[k].maxZ, b[k].maxZ);
        }
        for (float from = -5.0f; from < 45.0f; from += 2.5f) {
            ASSERT_EQ(full.CandidatesFrom(from).size(), placed.CandidatesFrom(from).size())
                << "step " << step << " from z " << from;
        }
        ASSERT_EQ(Swept(placed), Swept(full)) << "step " << step;
    }
}

TEST(SweepAndPruneTest, CandidatesInZCoverEveryBoxReachingTheRange) {
    // The second argument is the full size, so these span z -5 to 5, 19.5 to 20.5 and 7.5 to 8.5.
    std::vector<Bounds> boxes = {Bounds({0, 0, 0}, {1, 1, 10}), Bounds({0, 0, 20}, {1, 1, 1}),
                                 Bounds({0, 0, 8}, {1, 1, 1})};
    std::vector<uint8_t> live(3, 1);
    SweepAndPrune sap;
    sap.Update(boxes, live);
    std::set<uint32_t> found;
    for (const auto& e : sap.CandidatesInZ(4.0f, 4.5f)) {
        // A candidate may end before the range begins, so the caller still has to check maxZ.
        if (e.maxZ >= 4.0f) {
            found.insert(e.slot);
        }
    }
    EXPECT_EQ(found, (std::set<uint32_t>{0}));  // the long box starting at -5 reaches z = 4

    // From zMin on, a walk that stops past zMax meets the same entries in the same order.
    const auto within = sap.CandidatesInZ(4.0f, 9.0f);
    const auto from = sap.CandidatesFrom(4.0f);
    ASSERT_EQ(within.data(), from.data());
    size_t walked = 0;
    // Stopping at the first minZ past 9 is right because the entries rise in minZ: here -5, 7.5,
    // then 19.5.
    while (walked < from.size() && from[walked].minZ <= 9.0f) {
        ++walked;
    }
    EXPECT_EQ(walked, within.size());
    EXPECT_EQ(walked, 2u);  // the long box and the one at 8, not the one at 20
    EXPECT_EQ(from.size(), 3u);
}

}  // namespace
}  // namespace Engine
