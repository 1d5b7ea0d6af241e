// ChallengeName: the ids of the tower and the four daily challenges.
#pragma once

#include <array>
#include <string_view>

namespace Quarn::Game {

/// The challenge ids: keys of the challenge save maps and suffixes of the ticket fields.
/// "Main" is the tower (mode Main, 44); "Sub1".."Sub4" are the daily challenges (modes 40..43).
struct ChallengeName {
    static constexpr std::string_view Main = "Main";
    static constexpr std::string_view Sub1 = "Sub1";
    static constexpr std::string_view Sub2 = "Sub2";
    static constexpr std::string_view Sub3 = "Sub3";
    static constexpr std::string_view Sub4 = "Sub4";

    /// The four daily challenges, in their order everywhere ("Sub1" first).
    static constexpr std::array<std::string_view, 4> Daily = {Sub1, Sub2, Sub3, Sub4};
    /// The tower, then the four daily challenges.
    static constexpr std::array<std::string_view, 5> All = {Main, Sub1, Sub2, Sub3, Sub4};
};

}  // namespace Quarn::Game
