// ScrollContainer: the scroll catalogue with its lookups by name, asset and kind.
#include "scrolls/ScrollContainer.h"

namespace Quarn::Game {

void ScrollContainer::InitDict() {
    byName_.clear();
    byConfig_.clear();
    byType_.clear();
    for (const ScrollData& entry : AllEvents) {
        byName_.insert_or_assign(entry.Name, &entry);
        if (entry.Config) {
            byConfig_.insert_or_assign(entry.Config.get(), &entry);
            byType_[entry.Config->ScrollType].push_back(&entry);
        }
    }
}

bool ScrollContainer::IsScroll(std::string_view name) const {
    return byName_.find(name) != byName_.end();
}

const ScrollData* ScrollContainer::GetByName(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ScrollData* ScrollContainer::GetByConfig(const BaseGameScroll* config) const {
    auto it = byConfig_.find(config);
    return it == byConfig_.end() ? nullptr : it->second;
}

const std::vector<const ScrollData*>& ScrollContainer::GetByType(ScrollType type) const {
    static const std::vector<const ScrollData*> kEmpty;
    auto it = byType_.find(type);
    return it == byType_.end() ? kEmpty : it->second;
}

}  // namespace Quarn::Game
