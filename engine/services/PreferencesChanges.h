// PreferencesChanges: the key changes of one save, as the store hands them to its writer.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace Engine {

/// What a save changes in the preferences file: optionally every key removed first, then each
/// listed key set (or removed, for an empty value). Snapshots that wait for the writer fold into
/// one, later over earlier, so that a slow disk costs fewer transactions and never reorders.
struct PreferencesChanges {
    using Value = std::variant<std::int32_t, std::string>;

    /// Every key goes before the listed changes are applied.
    bool deleteAll = false;
    /// The changed keys; nullopt removes the key.
    std::map<std::string, std::optional<Value>, std::less<>> keys;

    /// Whether applying this would change nothing.
    bool Empty() const { return !deleteAll && keys.empty(); }
    /// Folds later (made after this) on top of this: its keys win, and its delete-all drops
    /// what this set before it.
    void Absorb(PreferencesChanges&& later);
    /// Applies these changes to a whole store's values.
    void ApplyTo(std::map<std::string, Value, std::less<>>& values) const;
};

}  // namespace Engine
