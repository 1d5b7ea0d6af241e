// ScrollDescription: the text that describes a catalogue scroll at the player's book level.
#include "scrolls/core/ScrollDescription.h"

#include <fmt/format.h>

#include "framework/text/QuarnLocalization.h"
#include "run/BuffHelper.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollData.h"

namespace Quarn::Game {

namespace {

using Localization::QuarnLocalization;

// Builds the description shown for a scroll from localized text. GetDescriptionByLevel chooses
// between three forms: the plain text, a chain's level list from ChainLevels, or a text whose
// placeholder is filled with the value at the book level. ReplaceAll does the substitutions for
// the last two.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // cannot loop forever. from must not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

std::string ScrollDescription::ChainLevels(const ScrollData& entry) {
    const auto* chain = dynamic_cast<const BaseLevelScroll*>(entry.Config.get());
    if (chain == nullptr) {
        return {};
    }
    std::string text = "<align=\"left\">";
    for (int level = 1; level <= chain->maxLevel; ++level) {
        std::string line =
            QuarnLocalization::Get(fmt::format("Scroll_{}Lv{}_Desc", entry.Name, level));
        // Level texts are authored with written line breaks; a list line keeps to one line.
        line = ReplaceAll(std::move(line), "\\n", ",");
        // With curLevel 2 and maxLevel 3, levels 1 and 2 are white and level 3 is grey.
        text += fmt::format("<line-height=80%><color={}>Lv.{}<indent=100>{}</indent>",
                            chain->curLevel < level ? "#888" : "#FFF", level, line);
        text += "<line-height=120%>";
        if (level < chain->maxLevel) {
            text += "\n";
        }
    }
    return text;
}

std::string ScrollDescription::GetDescriptionByLevel(const ScrollData& entry,
                                                     const Common::GameSave* save) {
    if (!entry.Config) {
        return QuarnLocalization::Get("Scroll_" + entry.Name + "_Desc");
    }
    const BaseGameScroll& scroll = *entry.Config;
    // An empty keyValueStrTypeRef means there is no value to put into the text.
    if (scroll.keyValueStrTypeRef.empty()) {
        if (dynamic_cast<const BaseLevelScroll*>(&scroll) != nullptr) {
            return ChainLevels(entry);
        }
        return QuarnLocalization::Get("Scroll_" + entry.Name + "_Desc");
    }
    int level = ScrollBookLevel(save, entry.Name);
    float value = scroll.keyValueBase;
    // Levels 0 and 1 both show the base value. With base 10 and increase 5, level 3 gives 10 + 5 *
    // 2 = 20.
    if (level > 0) {
        value += scroll.keyValueIncrease * static_cast<float>(level - 1);
    }
    std::string text = QuarnLocalization::Get("Scroll_" + entry.Name + "_Desc");
    // Plain replacement leaves a text without the placeholder unchanged and tolerates other
    // braces, which fmt would try to parse.
    return ReplaceAll(std::move(text), "{0}",
                      BuffHelper::GetBuffStringWithoutName(scroll.keyValueStrTypeRef, value));
}

}  // namespace Quarn::Game
