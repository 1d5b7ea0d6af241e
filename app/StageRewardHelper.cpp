// StageRewardHelper: the chapter reward columns, each built on the chapter before.
#include "app/StageRewardHelper.h"

#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/config/ResourcesManager.h"
#include "framework/playstate/GameModeSetting.h"
#include "run/RunRandom.h"

namespace Quarn::Main {

namespace {

using Framework::Decimal;

// The helpers below treat modes as consecutive numbers, so the order of the GameMode values
// decides which chapter builds on which.
int Number(GameMode mode) {
    return static_cast<int>(mode);
}
// Must not be called for Normal, which has no chapter before it; the reward functions return for
// Normal before they get here.
GameMode Before(GameMode mode) {
    return static_cast<GameMode>(Number(mode) - 1);
}
// Sub1 is the first value past the story chapters, so the upper bound is exclusive.
bool IsStory(GameMode mode) {
    return Number(mode) >= Number(GameMode::Normal) && Number(mode) < Number(GameMode::Sub1);
}
// C4 is 3, so chapter Cn is n - 1.
bool InChapters(GameMode mode, int first, int last) {
    return Number(mode) >= first - 1 && Number(mode) <= last - 1;
}

// A missing table and a missing row are treated alike. With length 0 the earlier chapter still
// pays the constant part of its gold, while amounts that grow with the level shrink to nothing.
int Length(const StageRewardHelper::Source& source, GameMode mode) {
    const GameModeData* data = source.modes != nullptr ? source.modes->GetModeData(mode) : nullptr;
    if (data == nullptr) {
        Engine::Log::Error("StageRewardHelper: no mode length of {}; counted as 0", ToString(mode));
        return 0;
    }
    return data->modeLength;
}

// Each call advances the shared source, so adding or removing one shifts all later results of the
// same seed.
float Draw(const StageRewardHelper::Source& source) {
    return source.random->Value();
}

// "p: a": the amount when a fresh draw is below p, else 0; the amount is computed only then.
template <class Amount>
int Chance(const StageRewardHelper::Source& source, float p, Amount amount) {
    // The comparison is strict, so a chance of 0.1 fails on a draw of exactly 0.1. An amount that
    // is itself random takes its second number only after the first draw succeeded.
    return Draw(source) < p ? amount() : 0;
}

// The upper bound is exclusive: from 20 to 50 gives 20 to 49.
int RI(const StageRewardHelper::Source& source, int from, int to) {
    return source.random->Range(from, to);
}

// One mode's own share of a column that pays fixed amounts: modes first to last draw p for the
// amount; other modes add nothing (and draw nothing).
struct Share {
    // Both ends of the range are included.
    GameMode first;
    GameMode last;
    float p;
    int amount;
};
// The first range holding the mode decides and ends the search, so at most one draw is made and
// the ranges in a list should not overlap.
int OwnShare(const StageRewardHelper::Source& source, GameMode mode,
             std::initializer_list<Share> shares) {
    for (const Share& share : shares) {
        if (Number(mode) >= Number(share.first) && Number(mode) <= Number(share.last)) {
            return Chance(source, share.p, [&share] { return share.amount; });
        }
    }
    return 0;
}

// The cast cuts towards zero, which equals rounding down only for values that are not negative.
int Floor(float value) {
    return static_cast<int>(value);
}

// Gold grows with the square of the level: level 1 gives 50 + 3.5 + 120 = 173.5 and level 10 gives
// 500 + 350 + 120 = 970. Level 0 still gives 120.
float Base(int level) {
    const float l = static_cast<float>(level);
    return 50.0f * l + 3.5f * (l * l) + 120.0f;
}

}  // namespace

// The mode table stays null when there is no resource manager, and Length then reports and counts
// 0. The random pointer refers to the run's own generator, so seeding RunRandom also fixes these
// rewards.
StageRewardHelper::Source StageRewardHelper::AppSource() {
    Source source;
    if (Res::ResourcesManager::IsExist()) {
        source.modes = Res::ResourcesManager::Instance()->GameModeSetting();
    }
    source.random = &Game::RunRandom::Source();
    return source;
}

Decimal StageRewardHelper::GetVictoryGold(GameMode mode, int level) {
    return GetVictoryGold(AppSource(), mode, level);
}
int StageRewardHelper::GetDropTicket(GameMode mode, int level) {
    return GetDropTicket(AppSource(), mode, level);
}
int StageRewardHelper::GetDropDust(GameMode mode, int level) {
    return GetDropDust(AppSource(), mode, level);
}
// The level is accepted but ignored, since leaves, pet food and pet coins depend on the chapter
// alone.
int StageRewardHelper::GetDropLeaf(GameMode mode, int /*level*/) {
    return GetDropLeaf(AppSource(), mode);
}
int StageRewardHelper::GetDropPetFood(GameMode mode, int /*level*/) {
    return GetDropPetFood(AppSource(), mode);
}
int StageRewardHelper::GetDropPetGachaCoin(GameMode mode, int /*level*/) {
    return GetDropPetGachaCoin(AppSource(), mode);
}
int StageRewardHelper::GetDropFlagStone(GameMode mode, int level) {
    return GetDropFlagStone(AppSource(), mode, level);
}

// Recurses down one chapter at a time until Normal and makes no draws, so equal input gives equal
// gold. If Normal is 40 levels long, it pays 7720 when complete, and Hard at level 10 pays 7720 +
// 0.25 * 970 = 7962.5.
Decimal StageRewardHelper::GetVictoryGold(const Source& s, GameMode mode, int level) {
    if (!IsStory(mode)) {
        return Decimal();
    }
    const Decimal base = Decimal::FromFloat(Base(level));
    if (mode == GameMode::Normal) {
        return base;
    }
    const GameMode before = Before(mode);
    // The earlier chapter is always counted at its full length, whatever level was reached in this
    // one.
    const Decimal earlier = GetVictoryGold(s, before, Length(s, before));
    Decimal rate;
    if (mode == GameMode::Hard) {
        rate = *Decimal::Parse("0.25");
    } else if (mode == GameMode::Hell) {
        rate = *Decimal::Parse("0.15");
    } else if (InChapters(mode, 4, 10)) {
        rate = *Decimal::Parse("0.1");
    } else if (InChapters(mode, 11, 20)) {
        rate = *Decimal::Parse("0.02");
    } else {
        // Chapters from C21 on use the smallest rate, so later chapters live mainly on the gold
        // carried over.
        rate = *Decimal::Parse("0.01");
    }
    return earlier + rate * base;
}

int StageRewardHelper::GetDropTicket(const Source& s, GameMode mode, int level) {
    if (!IsStory(mode)) {
        return 0;
    }
    // The exclusive upper bound means a successful chance can still pay 0: at level 50 a share of
    // 0.05 gives 2.5, cut to 2, so the result is 0 or 1.
    const auto upTo = [&](float share) {
        return [&s, level, share] { return RI(s, 0, Floor(share * static_cast<float>(level))); };
    };
    const auto one = [] { return 1; };
    if (mode == GameMode::Normal) {
        return Chance(s, 0.1f, upTo(0.05f));
    }
    const GameMode before = Before(mode);
    // Kept in a local so that the earlier chapters draw before this one; the operands of a plus
    // sign have no fixed order of evaluation in C++.
    const int earlier = GetDropTicket(s, before, Length(s, before));
    if (mode == GameMode::Hard) {
        return earlier + Chance(s, 0.1f, upTo(0.05f));
    }
    if (mode == GameMode::Hell) {
        return earlier + Chance(s, 0.05f, upTo(0.05f));
    }
    if (mode == GameMode::C4) {
        return earlier + Chance(s, 0.05f, upTo(0.1f));
    }
    if (mode == GameMode::C7 || mode == GameMode::C10) {
        return earlier + Chance(s, 0.05f, one);
    }
    if (mode == GameMode::C15) {
        return earlier + Chance(s, 0.01f, one);
    }
    if (InChapters(mode, 20, 40)) {
        return earlier + Chance(s, 0.001f, one);
    }
    // Chapters without a share of their own, such as C5 or C11, pass the earlier total on and add
    // no draw.
    return earlier;
}

int StageRewardHelper::GetDropDust(const Source& s, GameMode mode, int level) {
    if (!IsStory(mode)) {
        return 0;
    }
    const auto some = [&s] { return RI(s, 20, 50); };
    // Not random once the chance has hit: level 30 pays 60.
    const auto twice = [level] { return 2 * level; };
    if (mode == GameMode::Normal) {
        return Chance(s, 0.1f, some);
    }
    // C9 is C7's total, not C8's.
    const GameMode before = mode == GameMode::C9 ? GameMode::C7 : Before(mode);
    // The level reached matters only for this chapter's own share; the earlier one is drawn again
    // at its full length.
    const int earlier = GetDropDust(s, before, Length(s, before));
    // The chapters whose amount is random or depends on the level are handled here; those with a
    // fixed amount follow in the list below.
    switch (mode) {
        case GameMode::Hard:
            return earlier + Chance(s, 0.02f, some);
        case GameMode::Hell:
            return earlier + Chance(s, 0.005f, twice);
        case GameMode::C4:
            return earlier + Chance(s, 0.001f, twice);
        case GameMode::C5:
            return earlier + Chance(s, 0.01f, twice);
        case GameMode::C7:
            return earlier + Chance(s, 0.002f, twice);
        default:
            break;
    }
    // A range gives each of its chapters a separate draw, and the recursion adds them up: C13 has
    // three independent chances of 5 dust, from C11, C12 and C13. Chapters in none of the ranges,
    // such as C15 to C19, add nothing.
    return earlier + OwnShare(s, mode,
                              {{GameMode::C10, GameMode::C10, 0.01f, 10},
                               {GameMode::C11, GameMode::C14, 0.002f, 5},
                               {GameMode::C20, GameMode::C20, 0.001f, 10},
                               {GameMode::C21, GameMode::C40, 0.0001f, 10}});
}

// Needs no mode lengths, because no leaf amount depends on a level. For C6 the chain is C6, C5,
// Hell, Hard, Normal, which pays at most 20 + 0 + 20 + 49 + 49 = 138.
int StageRewardHelper::GetDropLeaf(const Source& s, GameMode mode) {
    if (!IsStory(mode)) {
        return 0;
    }
    if (mode == GameMode::Normal) {
        return Chance(s, 0.15f, [&s] { return RI(s, 20, 50); });
    }
    // C5 is Hell's total, not C4's (the same amount, drawn afresh).
    const int earlier = GetDropLeaf(s, mode == GameMode::C5 ? GameMode::Hell : Before(mode));
    if (mode == GameMode::Hard) {
        return earlier + Chance(s, 0.03f, [&s] { return RI(s, 20, 50); });
    }
    return earlier + OwnShare(s, mode,
                              {{GameMode::Hell, GameMode::Hell, 0.02f, 20},
                               {GameMode::C6, GameMode::C6, 0.005f, 20},
                               {GameMode::C8, GameMode::C8, 0.003f, 10},
                               {GameMode::C10, GameMode::C10, 0.002f, 20},
                               {GameMode::C11, GameMode::C14, 0.001f, 20},
                               {GameMode::C20, GameMode::C20, 0.0005f, 20},
                               {GameMode::C21, GameMode::C40, 0.0001f, 20}});
}

// Pet food starts with Hard, where the recursion ends. C10 can pay at most 5 + 10 + 20 + 10 + 10 =
// 55, from Hard, Hell, C6, C8 and C10.
int StageRewardHelper::GetDropPetFood(const Source& s, GameMode mode) {
    if (!IsStory(mode) || mode == GameMode::Normal) {
        return 0;
    }
    if (mode == GameMode::Hard) {
        return OwnShare(s, mode, {{GameMode::Hard, GameMode::Hard, 0.02f, 5}});
    }
    const int earlier = GetDropPetFood(s, mode == GameMode::C5 ? GameMode::Hell : Before(mode));
    return earlier + OwnShare(s, mode,
                              {{GameMode::Hell, GameMode::Hell, 0.01f, 10},
                               {GameMode::C6, GameMode::C6, 0.01f, 20},
                               {GameMode::C8, GameMode::C8, 0.01f, 10},
                               {GameMode::C10, GameMode::C10, 0.01f, 10},
                               {GameMode::C11, GameMode::C14, 0.01f, 5},
                               {GameMode::C20, GameMode::C20, 0.01f, 20},
                               {GameMode::C21, GameMode::C40, 0.0001f, 10}});
}

// Follows the same chain as pet food with its own chances and amounts; C10 can reach 2 + 3 + 5 + 5
// + 10 = 25.
int StageRewardHelper::GetDropPetGachaCoin(const Source& s, GameMode mode) {
    if (!IsStory(mode) || mode == GameMode::Normal) {
        return 0;
    }
    if (mode == GameMode::Hard) {
        return OwnShare(s, mode, {{GameMode::Hard, GameMode::Hard, 0.05f, 2}});
    }
    const int earlier =
        GetDropPetGachaCoin(s, mode == GameMode::C5 ? GameMode::Hell : Before(mode));
    return earlier + OwnShare(s, mode,
                              {{GameMode::Hell, GameMode::Hell, 0.005f, 3},
                               {GameMode::C6, GameMode::C6, 0.005f, 5},
                               {GameMode::C8, GameMode::C8, 0.003f, 5},
                               {GameMode::C10, GameMode::C10, 0.001f, 10},
                               {GameMode::C11, GameMode::C14, 0.0005f, 3},
                               {GameMode::C20, GameMode::C20, 0.0003f, 5},
                               {GameMode::C21, GameMode::C40, 0.0001f, 1}});
}

// Unlike the other columns, several chapters here build on a chapter further back than the one
// before, so the switch must be read as a table of its own.
int StageRewardHelper::GetDropFlagStone(const Source& s, GameMode mode, int level) {
    if (!IsStory(mode)) {
        return 0;
    }
    // The level condition is tested before the draw: when it fails, nothing is drawn.
    const auto atForty = [&s, level](float p, int amount) {
        return level >= 40 && Draw(s) < p ? amount : 0;
    };
    // Wraps a plain number as a function, the form Chance expects for its amount.
    const auto fixed = [](int amount) { return [amount] { return amount; }; };
    // Since the earlier chapter is counted at its full length, its condition of 40 levels is
    // tested against that length. Hard at level 5 can therefore still pay Normal's stone if Normal
    // has at least 40 levels.
    const auto total = [&s](GameMode earlier) {
        return GetDropFlagStone(s, earlier, Length(s, earlier));
    };
    if (mode == GameMode::Normal) {
        return atForty(0.003f, 1);
    }
    switch (mode) {
        case GameMode::Hard:
            return total(GameMode::Normal) + atForty(0.001f, 1);
        // Hell and C4 have no share of their own and both take Hard's total directly.
        case GameMode::Hell:
        case GameMode::C4:
            return total(GameMode::Hard);
        case GameMode::C5:
            return total(GameMode::C4) + atForty(0.0001f, 2);
        // These four all pay C5's total, which holds at most 1 + 1 + 2 = 4 stones, from Normal,
        // Hard and C5.
        case GameMode::C6:
        case GameMode::C7:
        case GameMode::C8:
        case GameMode::C9:
            return total(GameMode::C5);
        case GameMode::C10:
            return total(GameMode::C9) + Chance(s, 0.0001f, fixed(2));
        case GameMode::C15: {
            // As the table has it: C9's total counts a second time on top of C14's.
            const int earlier = total(GameMode::C14);
            // A second, independent set of draws, not a copy of the part already inside C14's
            // total. At most this makes 6 + 4 + 1 = 11 stones.
            const int again = total(GameMode::C9);
            return earlier + again + Chance(s, 0.0001f, fixed(1));
        }
        // The stones of C10 to C19 are therefore not carried into C20 and later chapters; C20 pays
        // at most 4 + 1 = 5.
        case GameMode::C20:
            // Built on C9's total, not on C19's.
            return total(GameMode::C9) + Chance(s, 0.0001f, fixed(1));
        default:
            break;
    }
    if (InChapters(mode, 21, 40)) {
        return total(Before(mode)) + Chance(s, 0.00001f, fixed(1));
    }
    // C11 to C14 and C16 to C19 end here and hand on the total of the chapter before.
    return total(Before(mode));
}

}  // namespace Quarn::Main
