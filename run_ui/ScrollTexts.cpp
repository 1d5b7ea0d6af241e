// ScrollTexts: the names and descriptions of scrolls as the run's cards show them.
#include "run_ui/ScrollTexts.h"

#include <fmt/format.h>

#include "framework/text/QuarnLocalization.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollData.h"
#include "scrolls/core/ScrollDescription.h"

namespace Quarn::UI {

namespace {

using Localization::QuarnLocalization;

// The search looks for the two written characters backslash and n, not for a real line break. Each
// match shrinks to one character, so the next search can start right after it.
std::string WithLineBreaks(std::string text) {
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\n");
    }
    return text;
}

}  // namespace

// An explicit key wins over the name, so a scroll with a key but an empty Name still gets its
// localized text instead of the fallback.
std::string ScrollDisplayName(const Game::ScrollData& scroll) {
    if (!scroll.localizationKeyName.empty()) {
        return QuarnLocalization::Get(scroll.localizationKeyName);
    }
    if (scroll.Name.empty()) {
        return "Unnamed Scroll";
    }
    return QuarnLocalization::Get(fmt::format("Scroll_{}_Name", scroll.Name));
}

std::string GetScrollStrDesc(const Game::ScrollData& scroll) {
    // The chain test comes first, so a level chain never uses its localizationKeyDesc. With
    // curLevel 2 the key asks for the Lv3 text. A null Config makes the cast yield null and falls
    // through.
    if (const auto* chain = dynamic_cast<const Game::BaseLevelScroll*>(scroll.Config.get())) {
        return WithLineBreaks(QuarnLocalization::Get(
            fmt::format("Scroll_{}Lv{}_Desc", scroll.Name, chain->curLevel + 1)));
    }
    if (!scroll.localizationKeyDesc.empty()) {
        return WithLineBreaks(QuarnLocalization::Get(scroll.localizationKeyDesc));
    }
    return ScrollLevelDescription(scroll);
}

std::string ScrollLevelDescription(const Game::ScrollData& scroll) {
    return WithLineBreaks(
        Game::ScrollDescription::GetDescriptionByLevel(scroll, Game::CurrentScrollBookSave()));
}

}  // namespace Quarn::UI
