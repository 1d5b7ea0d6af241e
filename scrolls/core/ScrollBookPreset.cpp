// ScrollBookPreset: the scrolls a fresh run starts with, read from the book's selected preset.
#include "scrolls/core/ScrollBookPreset.h"

#include "framework/save/GameSave.h"
#include "scrolls/ScrollContainer.h"

namespace Quarn::Game {

// Picks one slot map from the save and looks up the name in each of its filled slots in the
// catalogue. The save is only read, so a bad preset index is bypassed here, not repaired.
std::vector<const ScrollData*> PresetScrolls(const Common::GameSave& save,
                                             const ScrollContainer& catalogue) {
    std::int32_t index = save.ScrollBook_Preset_CurrentIdx.Value();
    const Common::IntTextMap* slots = &save.ScrollBook_SlotEquipKey;
    // The range tests come before the element is touched. A null preset inside the range falls
    // back to slots the same way.
    if (index >= 0 && index < static_cast<std::int32_t>(save.ScrollBook_Preset.size()) &&
        save.ScrollBook_Preset[static_cast<std::size_t>(index)]) {
        slots = save.ScrollBook_Preset[static_cast<std::size_t>(index)].get();
    }
    std::vector<const ScrollData*> scrolls;
    for (const auto& element : slots->valueList) {
        const Framework::NullableText& name = element->Value();
        if (!name || name->empty()) {
            continue;
        }
        if (const ScrollData* entry = catalogue.GetScroll(*name)) {
            scrolls.push_back(entry);
        }
    }
    return scrolls;
}

}  // namespace Quarn::Game
