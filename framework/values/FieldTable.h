// FieldTable: records whose fields are reached by name, each field declared once.
#pragma once

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "framework/text/JsonValueIO.h"

namespace Quarn::Framework {

/// The name-keyed description of a record's fields, in declaration order: each field's name,
/// its JSON writer and reader, and a typed reference to it (`Ref`, a variant of pointers to the
/// field types that by-name callers handle; other fields give the variant's first
/// alternative).
///
/// A record lists its fields once in a table macro, X(Type, Name, default...), and expands it
/// twice: `QUARN_FIELD_MEMBER` declares the members, `QUARN_FIELD_ROW` builds the table rows.
/// Nothing else repeats a field name, so the members, the lookup by name and the JSON form
/// cannot drift apart.
///
/// The JSON form is an object with one member per field in declaration order. Reading matches
/// member names exactly, or else ignoring case; unknown members are skipped and members that
/// are missing keep the record's default.
template <class Record, class Ref = std::monostate>
class FieldTable {
public:
    struct Field {
        std::string_view name;
        void (*write)(const Record&, JsonTextWriter&);
        bool (*read)(Record&, JsonTextReader&);
        Ref (*ref)(Record&);
    };

    explicit FieldTable(std::initializer_list<Field> fields) : fields_(fields) {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            exact_.emplace(fields_[i].name, i);
            folded_.emplace(Fold(fields_[i].name), i);  // keeps the first of equal foldings
        }
    }

    /// Every field, in declaration order.
    const std::vector<Field>& Fields() const { return fields_; }
    /// The field with exactly this name, or null.
    const Field* Find(std::string_view name) const {
        auto it = exact_.find(name);
        return it == exact_.end() ? nullptr : &fields_[it->second];
    }
    /// The field with this name, else the first whose name equals it ignoring case, or null.
    const Field* FindIgnoringCase(std::string_view name) const {
        if (const Field* field = Find(name)) {
            return field;
        }
        auto it = folded_.find(Fold(name));
        return it == folded_.end() ? nullptr : &fields_[it->second];
    }
    /// A typed reference to the named field (exact name); the first alternative when the
    /// record has no such field.
    Ref RefByName(Record& record, std::string_view name) const {
        const Field* field = Find(name);
        return field == nullptr ? Ref{} : field->ref(record);
    }

    /// Writes the fields as members (name and value) of an object the caller has opened.
    void WriteMembers(const Record& record, JsonTextWriter& writer) const {
        for (const Field& field : fields_) {
            writer.Name(field.name);
            field.write(record, writer);
        }
    }
    /// Reads an object into the record; null leaves it unchanged. False when the value was no
    /// object.
    bool ReadObject(Record& record, JsonTextReader& reader) const {
        JsonKind kind = reader.Peek();
        if (kind == JsonKind::Null) {
            reader.ReadNull();
            return false;
        }
        if (kind != JsonKind::Object) {
            reader.ReportError("Expected an object");
            reader.Skip();
            return false;
        }
        reader.BeginObject();
        std::string name;
        while (reader.NextMember(name)) {
            if (const Field* field = FindIgnoringCase(name)) {
                field->read(record, reader);
            } else {
                reader.Skip();
            }
        }
        return true;
    }

private:
    static std::string Fold(std::string_view name) {
        std::string folded(name);
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return folded;
    }

    std::vector<Field> fields_;
    std::unordered_map<std::string_view, std::size_t> exact_;
    std::unordered_map<std::string, std::size_t> folded_;
};

/// One table row for the member `Member` of type T of Record.
template <class Record, class Ref, class T, T Record::*Member>
typename FieldTable<Record, Ref>::Field MakeField(std::string_view name) {
    typename FieldTable<Record, Ref>::Field field;
    field.name = name;
    field.write = [](const Record& record, JsonTextWriter& writer) {
        WriteJsonValue(writer, record.*Member);
    };
    field.read = [](Record& record, JsonTextReader& reader) {
        return ReadJsonValue(reader, record.*Member);
    };
    field.ref = [](Record& record) -> Ref {
        if constexpr (std::is_constructible_v<Ref, T*>) {
            return Ref(&(record.*Member));
        } else {
            return Ref{};
        }
    };
    return field;
}

/// Records that describe their fields with a `Fields()` table are written as objects.
template <class R>
concept FieldRecord = requires(const R& r) {
    R::Fields().Fields();
};

template <FieldRecord R>
void WriteJsonValue(JsonTextWriter& writer, const R& record) {
    writer.BeginObject();
    R::Fields().WriteMembers(record, writer);
    writer.EndObject();
}

template <FieldRecord R>
bool ReadJsonValue(JsonTextReader& reader, R& record) {
    return R::Fields().ReadObject(record, reader);
}

}  // namespace Quarn::Framework

/// Declares one member of a field table: X(Type, Name, constructor arguments...).
#define QUARN_FIELD_MEMBER(Type, Name, ...) Type Name{__VA_ARGS__};
/// One row of a field table; expand inside `QUARN_FIELD_TABLE`.
#define QUARN_FIELD_ROW(Type, Name, ...)                                                        \
    ::Quarn::Framework::MakeField<FieldRecordType, FieldRefType, Type, &FieldRecordType::Name>( \
        #Name),
/// Defines `Record::Fields()` from the table macro `TABLE` (use in the record's .cpp file,
/// with `Record::FieldRef` the reference variant, or std::monostate).
#define QUARN_FIELD_TABLE(Record, RefType, TABLE)                             \
    const ::Quarn::Framework::FieldTable<Record, RefType>& Record::Fields() { \
        using FieldRecordType = Record;                                       \
        using FieldRefType = RefType;                                         \
        static const ::Quarn::Framework::FieldTable<Record, RefType> table{   \
            TABLE(QUARN_FIELD_ROW)};                                          \
        return table;                                                         \
    }
