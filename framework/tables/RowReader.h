// RowReader: reads the members of one authored row into typed fields, noting what it skips.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/vocab/GameMode.h"
#include "framework/tables/TableSource.h"

namespace Quarn::Game {

/// The one way a table's Load entry reads authored JSON. A reader stands over one object (a
/// table or one of its rows) at a path; each Read names a member the row knows and fills the
/// field when the member holds a value of the right kind. A missing member (or null) keeps the
/// field's default, since authored rows leave out what they do not set; a value of the wrong
/// kind keeps the default and is noted; when the reader goes out of scope every member no
/// Read asked for is noted as unknown. Notes go to the TableSource with the member's path.
///
/// Lists of rows are read with ReadRows: a member that is no list empties the list with an
/// error; an element that is no object is skipped with a note (the tables' indexes skip
/// missing rows, so dropping it at load is the same). Readers are short-lived stack objects.
class RowReader {
public:
    using Node = nlohmann::ordered_json;

    /// A reader over node (which outlives it) at path; a node that is no object is noted.
    RowReader(const Node& node, std::string path, TableSource& source);
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    /// Whether the node is an object (a reader over anything else reads nothing).
    bool IsObject() const { return object_ != nullptr; }
    /// The path of the node ("" for a table's root, "items[2]" for a row).
    const std::string& Path() const { return path_; }
    /// Where notes go.
    TableSource& Source() { return source_; }

    /// A whole number (a whole-valued float counts); out of 32-bit range is noted.
    RowReader& Read(std::string_view key, std::int32_t& out);
    /// Any number.
    RowReader& Read(std::string_view key, float& out);
    /// A text.
    RowReader& Read(std::string_view key, std::string& out);
    /// true or false.
    RowReader& Read(std::string_view key, bool& out);
    /// A list of whole numbers; elements of the wrong kind are noted and left out.
    RowReader& Read(std::string_view key, std::vector<std::int32_t>& out);
    /// A list of numbers; elements of the wrong kind are noted and left out.
    RowReader& Read(std::string_view key, std::vector<float>& out);
    /// A list of texts; elements of the wrong kind are noted and left out.
    RowReader& Read(std::string_view key, std::vector<std::string>& out);
    /// A mode by name ("Hard") or by number (1).
    RowReader& Read(std::string_view key, Main::GameMode& out);

    /// An enumeration by name or number through parse (which takes the name, or the number
    /// written in decimal); a value parse refuses is noted.
    template <class E>
    RowReader& ReadEnum(std::string_view key, E& out, std::optional<E> (*parse)(std::string_view)) {
        return ReadNamed(key, [&out, parse](std::string_view text) {
            std::optional<E> value = parse(text);
            if (value) {
                out = *value;
            }
            return value.has_value();
        });
    }
    /// A nested object, read by read with a reader at "path.key".
    RowReader& ReadObject(std::string_view key, const std::function<void(RowReader&)>& read);
    /// A list of row objects; read is called with a reader over each object element, in order.
    RowReader& ReadRows(std::string_view key, const std::function<void(RowReader&)>& read);

private:
    RowReader& ReadNamed(std::string_view key, const std::function<bool(std::string_view)>& accept);
    const Node* Member(std::string_view key);
    std::string MemberPath(std::string_view key) const;

    const Node* object_ = nullptr;
    std::string path_;
    TableSource& source_;
    std::vector<std::string> known_;
};

}  // namespace Quarn::Game
