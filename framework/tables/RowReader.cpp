// RowReader: reads the members of one authored row into typed fields, noting what it skips.
#include "framework/tables/RowReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace Quarn::Game {

namespace {

// Reads typed members out of one JSON object; a member that is absent, null or of the wrong kind
// leaves its target as it was. The reads look their key up through Member, which also records it,
// and the destructor warns of the members nobody asked for, so a caller must ask for each key it
// knows before the reader goes. ReadObject and ReadRows hand nested readers to a callback, with
// the same TableSource and a longer path. Readers point into the document, which must outlive
// them.
std::optional<std::int32_t> AsInt(const nlohmann::ordered_json& value) {
    if (value.is_number_integer()) {
        // Unsigned values are compared as 64-bit unsigned: read as signed, one above the signed
        // range would turn negative and could pass for a small number.
        if (value.is_number_unsigned()) {
            auto v = value.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                return static_cast<std::int32_t>(v);
            }
            return std::nullopt;
        }
        auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(v);
        }
        return std::nullopt;
    }
    if (value.is_number_float()) {
        double v = value.get<double>();
        // 3.0 is taken as 3, while 3.5 is refused. The range is tested before the cast because
        // converting a double that doesn't fit is undefined.
        if (std::isfinite(v) && std::floor(v) == v &&
            v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(v);
        }
    }
    return std::nullopt;
}

std::optional<float> AsFloat(const nlohmann::ordered_json& value) {
    if (value.is_number()) {
        return value.get<float>();
    }
    return std::nullopt;
}

std::string ElementPath(const std::string& listPath, std::size_t index) {
    return listPath + "[" + std::to_string(index) + "]";
}

template <class T, class Convert>
void ReadList(const nlohmann::ordered_json* member, const std::string& path, TableSource& source,
              std::vector<T>& out, Convert convert, std::string_view expected) {
    if (member == nullptr) {
        return;
    }
    if (!member->is_array()) {
        source.Warn(path, "expected a list");
        return;
    }
    // Only a real list replaces what out held, and an empty one leaves it empty. Elements that
    // don't convert are left out, so out can be shorter than the authored list.
    out.clear();
    for (std::size_t i = 0; i < member->size(); ++i) {
        std::optional<T> value = convert((*member)[i]);
        if (value) {
            out.push_back(*value);
        } else {
            source.Warn(ElementPath(path, i), std::string("expected ") + std::string(expected));
        }
    }
}

}  // namespace

RowReader::RowReader(const Node& node, std::string path, TableSource& source)
    : path_(std::move(path)), source_(source) {
    if (node.is_object()) {
        object_ = &node;
    } else {
        source_.Error(path_, "expected an object; nothing of it is read");
    }
}

RowReader::~RowReader() {
    // The constructor has already reported a node that is no object.
    if (object_ == nullptr) {
        return;
    }
    for (auto it = object_->begin(); it != object_->end(); ++it) {
        if (std::find(known_.begin(), known_.end(), it.key()) == known_.end()) {
            source_.Warn(MemberPath(it.key()), "unknown member, ignored");
        }
    }
}

const RowReader::Node* RowReader::Member(std::string_view key) {
    // Recorded before the lookup, so that a member authored as null still counts as known in the
    // destructor.
    known_.emplace_back(key);
    if (object_ == nullptr) {
        return nullptr;
    }
    auto it = object_->find(key);
    // Null counts as absent: the target keeps its default and no warning is given.
    if (it == object_->end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

std::string RowReader::MemberPath(std::string_view key) const {
    // The root has an empty path, so its member is plain "items" with no leading dot; "weight"
    // under "items[2]" becomes "items[2].weight".
    if (path_.empty()) {
        return std::string(key);
    }
    return path_ + "." + std::string(key);
}

RowReader& RowReader::Read(std::string_view key, std::int32_t& out) {
    if (const Node* member = Member(key)) {
        if (std::optional<std::int32_t> value = AsInt(*member)) {
            out = *value;
        } else {
            source_.Warn(MemberPath(key), "expected a whole 32-bit number");
        }
    }
    return *this;
}

RowReader& RowReader::Read(std::string_view key, float& out) {
    if (const Node* member = Member(key)) {
        if (std::optional<float> value = AsFloat(*member)) {
            out = *value;
        } else {
            source_.Warn(MemberPath(key), "expected a number");
        }
    }
    return *this;
}

RowReader& RowReader::Read(std::string_view key, std::string& out) {
    if (const Node* member = Member(key)) {
        if (member->is_string()) {
            out = member->get<std::string>();
        } else {
            source_.Warn(MemberPath(key), "expected a text");
        }
    }
    return *this;
}

RowReader& RowReader::Read(std::string_view key, bool& out) {
    if (const Node* member = Member(key)) {
        if (member->is_boolean()) {
            out = member->get<bool>();
        } else {
            source_.Warn(MemberPath(key), "expected true or false");
        }
    }
    return *this;
}

RowReader& RowReader::Read(std::string_view key, std::vector<std::int32_t>& out) {
    ReadList(Member(key), MemberPath(key), source_, out, AsInt, "a whole 32-bit number");
    return *this;
}

RowReader& RowReader::Read(std::string_view key, std::vector<float>& out) {
    ReadList(Member(key), MemberPath(key), source_, out, AsFloat, "a number");
    return *this;
}

RowReader& RowReader::Read(std::string_view key, std::vector<std::string>& out) {
    auto asText = [](const Node& value) -> std::optional<std::string> {
        if (value.is_string()) {
            return value.get<std::string>();
        }
        return std::nullopt;
    };
    ReadList(Member(key), MemberPath(key), source_, out, asText, "a text");
    return *this;
}

RowReader& RowReader::Read(std::string_view key, Main::GameMode& out) {
    return ReadEnum(key, out, &Main::ParseGameMode);
}

RowReader& RowReader::ReadNamed(std::string_view key,
                                const std::function<bool(std::string_view)>& accept) {
    if (const Node* member = Member(key)) {
        std::string text;
        if (member->is_string()) {
            text = member->get<std::string>();
        } else if (std::optional<std::int32_t> number = AsInt(*member)) {
            // Numbers reach accept as decimal text: 2 and 2.0 both arrive as "2".
            text = std::to_string(*number);
        } else {
            source_.Warn(MemberPath(key), "expected a name or a number");
            return *this;
        }
        // The result of accept only decides whether to warn; storing the value is up to the
        // callback.
        if (!accept(text)) {
            source_.Warn(MemberPath(key), "unknown value '" + text + "'");
        }
    }
    return *this;
}

RowReader& RowReader::ReadObject(std::string_view key,
                                 const std::function<void(RowReader&)>& read) {
    if (const Node* member = Member(key)) {
        RowReader nested(*member, MemberPath(key), source_);
        // For a value that is no object, the nested reader's constructor has reported the error
        // and the callback isn't run.
        if (nested.IsObject()) {
            read(nested);
        }
    }
    return *this;
}

RowReader& RowReader::ReadRows(std::string_view key, const std::function<void(RowReader&)>& read) {
    const Node* member = Member(key);
    if (member == nullptr) {
        return *this;
    }
    std::string path = MemberPath(key);
    if (!member->is_array()) {
        source_.Error(path, "expected a list of rows; the list is empty");
        return *this;
    }
    for (std::size_t i = 0; i < member->size(); ++i) {
        const Node& element = (*member)[i];
        // Tested before a reader is built, so a bad row costs one warning, not the constructor's
        // error. Skipped rows still count in i, so paths match the authored positions: after a bad
        // items[1] comes items[2].
        if (!element.is_object()) {
            source_.Warn(ElementPath(path, i), "expected a row object; the row is skipped");
            continue;
        }
        // Lives for one pass of the loop, so the unknown members of a row are reported right after
        // its callback returns.
        RowReader row(element, ElementPath(path, i), source_);
        read(row);
    }
    return *this;
}

}  // namespace Quarn::Game
