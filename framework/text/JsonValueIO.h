// JsonValueIO: the save text's JSON form of plain values, lists and nullable records.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/text/JsonTextReader.h"
#include "framework/text/JsonTextWriter.h"
#include "framework/values/DateTime.h"
#include "framework/values/Decimal.h"

namespace Quarn::Framework {

/// A text that may be absent (JSON null), as the record's text fields are.
using NullableText = std::optional<std::string>;

// Writing: one overload per value type, found by overload resolution (plain types) or by
// argument-dependent lookup (the framework's own types), so records, attributes and maps
// compose without a registry.
void WriteJsonValue(JsonTextWriter& writer, bool value);
void WriteJsonValue(JsonTextWriter& writer, std::int32_t value);
void WriteJsonValue(JsonTextWriter& writer, std::int64_t value);
void WriteJsonValue(JsonTextWriter& writer, float value);
void WriteJsonValue(JsonTextWriter& writer, double value);
void WriteJsonValue(JsonTextWriter& writer, const Decimal& value);
void WriteJsonValue(JsonTextWriter& writer, const DateTime& value);
void WriteJsonValue(JsonTextWriter& writer, const std::string& value);
void WriteJsonValue(JsonTextWriter& writer, const NullableText& value);

// Reading: the forgiving conversions of the serializer the texts were made with (a number in
// a string, a whole-valued float for an integer, a number for a text). A value that cannot be
// converted is skipped, reported on the reader, and leaves the target unchanged; the result
// says whether the target was assigned. Syntax errors throw JsonReadError.
bool ReadJsonValue(JsonTextReader& reader, bool& value);
bool ReadJsonValue(JsonTextReader& reader, std::int32_t& value);
bool ReadJsonValue(JsonTextReader& reader, std::int64_t& value);
bool ReadJsonValue(JsonTextReader& reader, float& value);
bool ReadJsonValue(JsonTextReader& reader, double& value);
bool ReadJsonValue(JsonTextReader& reader, Decimal& value);
bool ReadJsonValue(JsonTextReader& reader, DateTime& value);
bool ReadJsonValue(JsonTextReader& reader, std::string& value);
bool ReadJsonValue(JsonTextReader& reader, NullableText& value);

/// A JSON value carried through unchanged: kept as its exact text when read and written back
/// as it stands. Holds "null" until something is read.
struct RawJson {
    std::string text = "null";
};
void WriteJsonValue(JsonTextWriter& writer, const RawJson& value);
bool ReadJsonValue(JsonTextReader& reader, RawJson& value);

/// Enumerations are written as their integer values and read from any integer.
template <class E>
requires std::is_enum_v<E>
void WriteJsonValue(JsonTextWriter& writer, E value) {
    writer.Int(static_cast<std::int64_t>(value));
}

template <class E>
requires std::is_enum_v<E>
bool ReadJsonValue(JsonTextReader& reader, E& value) {
    std::int64_t number = 0;
    if (!ReadJsonValue(reader, number)) {
        return false;
    }
    value = static_cast<E>(number);
    return true;
}

/// A record owned alone that may be absent: null or the record's object.
template <class T>
void WriteJsonValue(JsonTextWriter& writer, const std::unique_ptr<T>& record) {
    if (!record) {
        writer.Null();
        return;
    }
    WriteJsonValue(writer, *record);
}

template <class T>
bool ReadJsonValue(JsonTextReader& reader, std::unique_ptr<T>& record) {
    JsonKind kind = reader.Peek();
    if (kind == JsonKind::Null) {
        reader.ReadNull();
        record.reset();
        return true;
    }
    auto fresh = std::make_unique<T>();
    if (!ReadJsonValue(reader, *fresh)) {
        return false;
    }
    record = std::move(fresh);
    return true;
}

/// Whether a member name read from text names `expected`: exactly, or else ignoring ASCII
/// case (the serializer's matching).
bool MemberNameMatches(std::string_view actual, std::string_view expected);

/// A list is an array; reading appends the elements to what the list already holds, and
/// JSON null leaves it as it is (a list field is never left absent).
template <class T>
void WriteJsonValue(JsonTextWriter& writer, const std::vector<T>& list) {
    writer.BeginArray();
    for (const T& element : list) {
        WriteJsonValue(writer, element);
    }
    writer.EndArray();
}

template <class T>
bool ReadJsonValue(JsonTextReader& reader, std::vector<T>& list) {
    JsonKind kind = reader.Peek();
    if (kind == JsonKind::Null) {
        reader.ReadNull();
        return false;
    }
    if (kind != JsonKind::Array) {
        reader.ReportError("Expected an array");
        reader.Skip();
        return false;
    }
    reader.BeginArray();
    while (reader.NextElement()) {
        T element{};
        ReadJsonValue(reader, element);
        list.push_back(std::move(element));
    }
    return true;
}

/// A list that may be absent: null or an array.
template <class T>
void WriteJsonValue(JsonTextWriter& writer, const std::optional<std::vector<T>>& list) {
    if (!list) {
        writer.Null();
        return;
    }
    WriteJsonValue(writer, *list);
}

template <class T>
bool ReadJsonValue(JsonTextReader& reader, std::optional<std::vector<T>>& list) {
    if (reader.Peek() == JsonKind::Null) {
        reader.ReadNull();
        list.reset();
        return true;
    }
    std::vector<T> read;
    if (!ReadJsonValue(reader, read)) {
        return false;
    }
    if (!list) {
        list.emplace();
    }
    for (T& element : read) {
        list->push_back(std::move(element));
    }
    return true;
}

/// A record shared by reference that may be absent: null or the record's object.
template <class T>
void WriteJsonValue(JsonTextWriter& writer, const std::shared_ptr<T>& record) {
    if (!record) {
        writer.Null();
        return;
    }
    WriteJsonValue(writer, *record);
}

template <class T>
bool ReadJsonValue(JsonTextReader& reader, std::shared_ptr<T>& record) {
    JsonKind kind = reader.Peek();
    if (kind == JsonKind::Null) {
        reader.ReadNull();
        record.reset();
        return true;
    }
    if (kind != JsonKind::Object) {
        reader.ReportError("Expected an object or null");
        reader.Skip();
        return false;
    }
    auto fresh = std::make_shared<T>();
    ReadJsonValue(reader, *fresh);
    record = std::move(fresh);
    return true;
}

}  // namespace Quarn::Framework
