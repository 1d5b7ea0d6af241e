// ChapterQuestConfigs: the data asset holding every chapter quest row.
#pragma once

#include <vector>

#include "economy/ChapterQuestData.h"

namespace Quarn::QuarnQuest {

/// The chapter quest table: every row in editor order. The app root holds it and hands the
/// list out as its ChapterQuestDatas.
class ChapterQuestConfigs {
public:
    std::vector<Game::ChapterQuestData> items;
};

}  // namespace Quarn::QuarnQuest
