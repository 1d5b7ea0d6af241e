// PreferencesChanges: the key changes of one save, as the store hands them to its writer.
#include "engine/services/PreferencesChanges.h"

#include <utility>

namespace Engine {

void PreferencesChanges::Absorb(PreferencesChanges&& later) {
    if (later.deleteAll) {
        deleteAll = true;
        keys = std::move(later.keys);
        return;
    }
    for (auto& [key, value] : later.keys) {
        keys.insert_or_assign(key, std::move(value));
    }
}

void PreferencesChanges::ApplyTo(std::map<std::string, Value, std::less<>>& values) const {
    if (deleteAll) {
        values.clear();
    }
    for (const auto& [key, value] : keys) {
        if (value) {
            values.insert_or_assign(key, *value);
        } else if (const auto found = values.find(key); found != values.end()) {
            values.erase(found);
        }
    }
}

}  // namespace Engine
