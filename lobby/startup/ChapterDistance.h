// ChapterDistance: the best distance of a chapter that the start-up steps can ask for.
#pragma once

#include <string>

namespace Quarn::Lobby {

/// The mode whose best score a chapter number compares: 1 "Normal", 2 "Hard", 3 "Hell", any
/// other n "C{n}".
std::string ChapterModeName(int chapter);

/// The best score of the chapter that counts as having reached distance: the distance itself,
/// or the chapter's number of levels when the distance lies beyond them (the best score is
/// clamped to the chapter's length at every lobby entry, so finishing the chapter is what
/// reaches such a distance).
int ReachableDistance(int chapter, int distance);

}  // namespace Quarn::Lobby
