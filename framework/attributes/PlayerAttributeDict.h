// PlayerAttributeDict: an observable ordered map from a key to a player attribute.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "framework/attributes/PlayerAttribute.h"

namespace Quarn::Framework {

/// Raised by the map's indexer for a key it does not hold.
class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

/// The observable map of player state: entries in insertion order, kept as two parallel public
/// lists (`keyList`, `valueList`) that the save text stores as two arrays. Lookups search the
/// keys linearly from the front with the key type's own equality (case-sensitive for texts);
/// the maps of the save record are small, and the order is part of the save text.
///
/// `OnValueUpdated` fires once after each successful `Add`, `Remove`, `Update` (also when the
/// value did not change) and `Clear` (also of an empty map); never after a refused `Add`, a
/// `Remove` or `Update` of a missing key, `ResetAll`, a change made through an element obtained
/// with `TryGetValue`, or while a save text is read. Each element is a full `PlayerAttribute`
/// with its own events; the map never subscribes to them.
///
/// K is std::string or std::int32_t. Walk the entries by index over the two lists in step and
/// change them only through the operations (the save record's migration is the one exception).
/// Main thread only.
template <class K, class T>
class PlayerAttributeDict {
public:
    using Element = PlayerAttribute<T>;

    PlayerAttributeDict() = default;
    PlayerAttributeDict(const PlayerAttributeDict&) = delete;
    PlayerAttributeDict& operator=(const PlayerAttributeDict&) = delete;

    /// The element attributes; entry i belongs to `keyList` entry i. Never null.
    std::vector<std::unique_ptr<Element>> valueList;
    /// The keys, in insertion order, without repeats.
    std::vector<K> keyList;
    /// Raised after a change of the map.
    Engine::Event<> OnValueUpdated;

    /// The number of keys.
    int Count() const { return static_cast<int>(keyList.size()); }

    /// The key's value; KeyNotFoundError "Key {0} does not exist." when missing.
    T Get(const K& key) const {
        int index = IndexOf(key);
        if (index < 0) {
            throw KeyNotFoundError("Key " + KeyText(key) + " does not exist.");
        }
        return valueList[static_cast<std::size_t>(index)]->Value();
    }
    /// The indexer read, as `Get`.
    T operator[](const K& key) const { return Get(key); }
    /// The indexer write: `Update` when the key is present, else `Add`.
    void Set(const K& key, const T& value) {
        if (ContainsKey(key)) {
            Update(key, value);
        } else {
            Add(key, value);
        }
    }

    /// Appends a new entry and raises the event; a present key only logs a warning.
    void Add(const K& key, const T& attribute) {
        if (ContainsKey(key)) {
            Engine::Log::Warning("Key already exists. Use Update method to modify the value.");
            return;
        }
        keyList.push_back(key);
        valueList.push_back(std::make_unique<Element>(attribute));
        OnValueUpdated.Invoke();
    }
    /// Removes the key's entry (later entries move down) and raises the event; false when
    /// missing.
    bool Remove(const K& key) {
        int index = IndexOf(key);
        if (index < 0) {
            return false;
        }
        keyList.erase(keyList.begin() + index);
        valueList.erase(valueList.begin() + index);
        OnValueUpdated.Invoke();
        return true;
    }
    /// Assigns the element's value (its own events follow its rules) and raises the event, also
    /// when the value is equal; false when missing.
    bool Update(const K& key, const T& newValue) {
        int index = IndexOf(key);
        if (index < 0) {
            return false;
        }
        valueList[static_cast<std::size_t>(index)]->SetValue(newValue);
        OnValueUpdated.Invoke();
        return true;
    }

    /// The key's value, or the type's default (0, false, 0.0, no text) when missing.
    T GetValueOrDefault(const K& key) const { return GetValueOrDefault(key, T{}); }
    /// The key's value, or `defaultValue` when missing.
    T GetValueOrDefault(const K& key, const T& defaultValue) const {
        int index = IndexOf(key);
        return index < 0 ? defaultValue : valueList[static_cast<std::size_t>(index)]->Value();
    }
    /// The live element of the key (not a copy), or null when missing.
    Element* TryGetValue(const K& key) {
        int index = IndexOf(key);
        return index < 0 ? nullptr : valueList[static_cast<std::size_t>(index)].get();
    }
    /// The key's value and true, or the type's default and false.
    bool TryGetRawValue(const K& key, T& value) const {
        int index = IndexOf(key);
        if (index < 0) {
            value = T{};
            return false;
        }
        value = valueList[static_cast<std::size_t>(index)]->Value();
        return true;
    }
    /// Puts every element back to its own constructor value, raising nothing.
    void ResetAll() {
        for (auto& element : valueList) {
            element->Reset();
        }
    }
    /// Whether the key is present.
    bool ContainsKey(const K& key) const { return IndexOf(key) >= 0; }
    /// Whether some element's value equals `value` (ordinal for texts, NaN matches NaN, an
    /// absent text matches an absent one).
    bool ContainsValue(const T& value) const {
        for (const auto& element : valueList) {
            if (AttributeValueTraits<T>::Matches(element->Value(), value)) {
                return true;
            }
        }
        return false;
    }
    /// Empties the map and raises the event, also when it was empty.
    void Clear() {
        keyList.clear();
        valueList.clear();
        OnValueUpdated.Invoke();
    }

    /// The index of the key in `keyList`, or -1.
    int IndexOf(const K& key) const {
        for (std::size_t i = 0; i < keyList.size(); ++i) {
            if (keyList[i] == key) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    /// A key as messages show it.
    static std::string KeyText(const K& key) {
        if constexpr (std::is_same_v<K, std::string>) {
            return key;
        } else {
            return std::to_string(key);
        }
    }
};

/// A map is written as {"valueList":[{"Value":v}...],"keyList":[...],"Count":n}.
template <class K, class T>
void WriteJsonValue(JsonTextWriter& writer, const PlayerAttributeDict<K, T>& map) {
    writer.BeginObject();
    writer.Name("valueList");
    writer.BeginArray();
    for (const auto& element : map.valueList) {
        WriteJsonValue(writer, *element);
    }
    writer.EndArray();
    writer.Name("keyList");
    writer.BeginArray();
    for (const K& key : map.keyList) {
        WriteJsonValue(writer, key);
    }
    writer.EndArray();
    writer.Name("Count");
    writer.Int(map.Count());
    writer.EndObject();
}

/// Reads a map's object, appending its entries to the map without raising its event. Each
/// element is made with the kind's zero value and then given the read value, so `ResetAll`
/// returns it to zero. "Count" is ignored. Lists of unequal length are cut to the shorter and a
/// repeated key keeps its first entry (lookups only ever found that one); both are logged as
/// errors, so a damaged map keeps every entry that can be paired.
template <class K, class T>
bool ReadJsonValue(JsonTextReader& reader, PlayerAttributeDict<K, T>& map) {
    JsonKind kind = reader.Peek();
    if (kind == JsonKind::Null) {
        reader.ReadNull();
        return false;
    }
    if (kind != JsonKind::Object) {
        reader.ReportError("Expected a map object");
        reader.Skip();
        return false;
    }
    std::vector<std::unique_ptr<PlayerAttribute<T>>> values;
    std::vector<K> keys;
    reader.BeginObject();
    std::string name;
    while (reader.NextMember(name)) {
        if (MemberNameMatches(name, "valueList")) {
            if (reader.Peek() != JsonKind::Array) {
                reader.ReportError("Expected the map's valueList array");
                reader.Skip();
                continue;
            }
            reader.BeginArray();
            while (reader.NextElement()) {
                auto element = std::make_unique<PlayerAttribute<T>>(T{});
                ReadJsonValue(reader, *element);
                values.push_back(std::move(element));
            }
        } else if (MemberNameMatches(name, "keyList")) {
            if (reader.Peek() != JsonKind::Array) {
                reader.ReportError("Expected the map's keyList array");
                reader.Skip();
                continue;
            }
            reader.BeginArray();
            while (reader.NextElement()) {
                K key{};
                ReadJsonValue(reader, key);
                keys.push_back(std::move(key));
            }
        } else {
            reader.Skip();
        }
    }
    if (keys.size() != values.size()) {
        Engine::Log::Error("Attribute map has {} keys but {} values; keeping the first {} pairs",
                           keys.size(), values.size(), std::min(keys.size(), values.size()));
    }
    std::size_t pairs = std::min(keys.size(), values.size());
    // Repeated keys are found with one open-addressing table of indices (a node-based set
    // would allocate per entry); of equal keys the first in text order is kept.
    std::vector<bool> drop(pairs, false);
    std::size_t capacity = 16;
    while (capacity < pairs * 2) {
        capacity <<= 1;
    }
    constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    std::vector<std::uint32_t> slots(capacity, kEmpty);
    std::vector<std::size_t> hashes(pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        hashes[i] = std::hash<K>{}(keys[i]);
        std::size_t slot = hashes[i] & (capacity - 1);
        while (slots[slot] != kEmpty) {
            std::uint32_t other = slots[slot];
            if (hashes[other] == hashes[i] && keys[other] == keys[i]) {
                drop[i] = true;
                break;
            }
            slot = (slot + 1) & (capacity - 1);
        }
        if (!drop[i]) {
            slots[slot] = static_cast<std::uint32_t>(i);
        }
    }
    std::size_t dropped = 0;
    map.keyList.reserve(map.keyList.size() + pairs);
    map.valueList.reserve(map.valueList.size() + pairs);
    const bool hadEntries = !map.keyList.empty();
    for (std::size_t i = 0; i < pairs; ++i) {
        if (drop[i] || (hadEntries && map.ContainsKey(keys[i]))) {
            ++dropped;
            continue;
        }
        map.keyList.push_back(std::move(keys[i]));
        map.valueList.push_back(std::move(values[i]));
    }
    if (dropped != 0) {
        Engine::Log::Error("Attribute map repeats {} key(s); keeping the first entry of each",
                           dropped);
    }
    return true;
}

}  // namespace Quarn::Framework
