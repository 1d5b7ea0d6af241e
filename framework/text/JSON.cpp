// JSON: a thin, forgiving wrapper over one JSON object node.
#include "framework/text/JSON.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/services/Json.h"
#include "framework/values/NumberFormat.h"
#include "framework/values/Rounding.h"

namespace Quarn::Framework {

namespace {

// Reads typed values by key from a JSON object. Each wrapper points at one node and can share
// ownership of the root, so the objects handed out by ToJSON, ToJSONList and the iterator are
// views into the same tree, not copies. The number, boolean and date getters look the key up with
// Get, return a default when it is missing and throw JsonConversionError when the value does not
// convert. The list getters log and return an empty list instead.
std::shared_ptr<JSON::Node> ParseObject(std::string_view data) {
    // Bounded like every reader of outside text: the wrapper reads configuration and refused
    // saves, and printing a document recurses once per level.
    if (auto refused = Engine::Json::CheckLimits(data)) {
        throw JsonConversionError("The JSON text is refused: " + *refused);
    }
    auto parsed = std::make_shared<JSON::Node>(JSON::Node::parse(data));
    if (!parsed->is_object()) {
        throw JsonConversionError("The JSON text is not an object");
    }
    return parsed;
}

// Marked noreturn so that the converters can end with this call and need no return value after it.
[[noreturn]] void CannotConvert(const JSON::Node& node, std::string_view key,
                                std::string_view type) {
    throw JsonConversionError("Can not convert " + std::string(node.type_name()) + " of key '" +
                              std::string(key) + "' to " + std::string(type));
}

// A number node, or a string holding one, as a double.
std::optional<double> AsDouble(const JSON::Node& node) {
    if (node.is_number()) {
        return node.get<double>();
    }
    if (node.is_string()) {
        return NumberFormat::ParseDouble(node.get_ref<const std::string&>());
    }
    if (node.is_boolean()) {
        return node.get<bool>() ? 1.0 : 0.0;
    }
    return std::nullopt;
}

// Integer nodes are converted directly and go through no double, which could not hold them all:
// 9007199254740993 would become 9007199254740992. An integer node outside the range of Int throws
// instead of wrapping. Floats take the last branch, where 2.5 gives 2 and 3.5 gives 4. Null,
// arrays and objects throw.
template <class Int>
Int ToInteger(const JSON::Node& node, std::string_view key, std::string_view type) {
    if (node.is_number_integer()) {
        // Unsigned nodes need their own check: 18446744073709551615 read as a signed 64-bit value
        // would be -1 and pass the range test below.
        if (node.is_number_unsigned()) {
            auto v = node.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
                return static_cast<Int>(v);
            }
            CannotConvert(node, key, type);
        }
        auto v = node.get<std::int64_t>();
        if (v >= std::numeric_limits<Int>::min() && v <= std::numeric_limits<Int>::max()) {
            return static_cast<Int>(v);
        }
        CannotConvert(node, key, type);
    }
    if (node.is_string()) {
        if (auto v = NumberFormat::ParseInt64(node.get_ref<const std::string&>())) {
            if (*v >= std::numeric_limits<Int>::min() && *v <= std::numeric_limits<Int>::max()) {
                return static_cast<Int>(*v);
            }
        }
    }
    if (auto d = AsDouble(node)) {
        // Floats convert to the nearest whole number, halves to even.
        double rounded = Rounding::ToEven(*d);
        if (std::isfinite(rounded) &&
            rounded >= static_cast<double>(std::numeric_limits<Int>::min()) &&
            rounded <= static_cast<double>(std::numeric_limits<Int>::max())) {
            return static_cast<Int>(rounded);
        }
    }
    CannotConvert(node, key, type);
}

// The float test must come before is_number, which is true for floats as well. Null gives empty
// text, whereas a missing key makes ToString return no value at all. Booleans are capitalised,
// unlike in JSON, and arrays and objects become JSON text indented by two spaces.
std::string TextOf(const JSON::Node& node) {
    if (node.is_string()) {
        return node.get<std::string>();
    }
    if (node.is_null()) {
        return "";
    }
    if (node.is_boolean()) {
        return node.get<bool>() ? "True" : "False";
    }
    if (node.is_number_float()) {
        return NumberFormat::RoundTrip(node.get<double>());
    }
    if (node.is_number()) {
        return node.dump();
    }
    return node.dump(2);
}

}  // namespace

// Taking node_ from root_ needs root_ to be declared before it, since members are initialised in
// declaration order.
JSON::JSON() : root_(std::make_shared<Node>(Node::object())), node_(root_.get()) {}

JSON::JSON(std::string_view data) : root_(ParseObject(data)), node_(root_.get()) {}

// No owner is passed on, so the caller must keep the tree alive as long as this view and the views
// taken from it. A null or non-object node gives a new empty object that is not connected to the
// caller's tree.
JSON JSON::Wrap(Node* node) {
    if (node == nullptr || !node->is_object()) {
        return JSON();
    }
    return JSON(nullptr, node);
}

// The root must own the tree that node lies in, because holding it is what keeps node valid.
JSON JSON::WrapShared(const std::shared_ptr<Node>& root, Node* node) {
    if (node == nullptr || !node->is_object()) {
        return JSON();
    }
    return JSON(root, node);
}

std::string JSON::Serialized() const {
    return node_->dump(2);
}

// The text is parsed before the assignment, so text that is refused throws and leaves the old
// content in place. The node is replaced where it stands: other wrappers of this node see the new
// content, but views of its former children must be taken again.
void JSON::SetSerialized(std::string_view data) {
    *node_ = *ParseObject(data);
}

bool JSON::ContainsKey(std::string_view key) const {
    return node_->contains(key);
}

// Null means that the key is missing. A key that holds a JSON null gives a pointer to that node,
// so ToInt returns 0 for a missing key but throws for a null value.
const JSON::Node* JSON::Get(std::string_view key) const {
    auto it = node_->find(key);
    return it == node_->end() ? nullptr : &*it;
}

std::int32_t JSON::ToInt(std::string_view key) const {
    const Node* node = Get(key);
    return node == nullptr ? 0 : ToInteger<std::int32_t>(*node, key, "Int32");
}

std::int64_t JSON::ToLong(std::string_view key) const {
    const Node* node = Get(key);
    return node == nullptr ? 0 : ToInteger<std::int64_t>(*node, key, "Int64");
}

double JSON::ToDouble(std::string_view key) const {
    const Node* node = Get(key);
    if (node == nullptr) {
        return 0.0;
    }
    if (auto d = AsDouble(*node)) {
        return *d;
    }
    CannotConvert(*node, key, "Double");
}

float JSON::ToFloat(std::string_view key) const {
    return static_cast<float>(ToDouble(key));
}

Decimal JSON::ToDecimal(std::string_view key) const {
    const Node* node = Get(key);
    if (node == nullptr) {
        return Decimal();
    }
    if (node->is_number_integer()) {
        return node->is_number_unsigned() ? Decimal(node->get<std::uint64_t>())
                                          : Decimal(node->get<std::int64_t>());
    }
    if (node->is_number_float()) {
        return Decimal::FromDouble(node->get<double>());
    }
    if (node->is_string()) {
        if (auto parsed = Decimal::Parse(node->get_ref<const std::string&>())) {
            return *parsed;
        }
    }
    CannotConvert(*node, key, "Decimal");
}

bool JSON::ToBool(std::string_view key) const {
    const Node* node = Get(key);
    if (node == nullptr) {
        return false;
    }
    if (node->is_boolean()) {
        return node->get<bool>();
    }
    if (node->is_number()) {
        return node->get<double>() != 0.0;
    }
    if (node->is_string()) {
        const auto& text = node->get_ref<const std::string&>();
        // Just these two spellings of each value count, so the text "TRUE" or "1" throws, while
        // the number 1 is true.
        if (text == "true" || text == "True") {
            return true;
        }
        if (text == "false" || text == "False") {
            return false;
        }
    }
    CannotConvert(*node, key, "Boolean");
}

DateTime JSON::ToDateTime(std::string_view key) const {
    const Node* node = Get(key);
    if (node == nullptr) {
        return DateTime();
    }
    if (node->is_string()) {
        if (auto parsed = DateTime::ParseIso(node->get_ref<const std::string&>())) {
            return *parsed;
        }
    }
    CannotConvert(*node, key, "DateTime");
}

std::optional<std::string> JSON::ToString(std::string_view key) const {
    const Node* node = Get(key);
    if (node == nullptr) {
        return std::nullopt;
    }
    return TextOf(*node);
}

std::optional<JSON> JSON::ToJSON(std::string_view key) const {
    auto it = node_->find(key);
    if (it == node_->end() || !it->is_object()) {
        return std::nullopt;
    }
    // Passing root_ on lets the nested view outlive this wrapper when the tree is shared. A value
    // that is no object gives no result, not an exception.
    return JSON(root_, &*it);
}

std::vector<std::string> JSON::ToStringList(std::string_view key) const {
    std::vector<std::string> list;
    const Node* node = Get(key);
    if (node == nullptr || !node->is_array()) {
        Engine::Log::Info("JSON value of key '{}' is not an array", key);
        return list;
    }
    for (const Node& element : *node) {
        // Elements of other kinds are converted and not dropped, so [1, true, null] gives "1",
        // "True" and an empty text.
        list.push_back(TextOf(element));
    }
    return list;
}

std::vector<JSON> JSON::ToJSONList(std::string_view key) const {
    std::vector<JSON> list;
    auto it = node_->find(key);
    if (it == node_->end() || !it->is_array()) {
        Engine::Log::Info("JSON value of key '{}' is not an array", key);
        return list;
    }
    for (Node& element : *it) {
        // An element that is no object becomes an empty JSON, so positions in the list still match
        // those in the array.
        list.push_back(WrapShared(root_, &element));
    }
    return list;
}

// Whole numbers and floats stay different types, so 1 and 1.0 do not give the same alternative.
// The iterator handles objects and outer arrays itself, so from there the final dump serves an
// array inside an array, which comes out as compact JSON text.
JSON::Plain JSON::PlainOf(const Node& node) {
    if (node.is_boolean()) {
        return node.get<bool>();
    }
    if (node.is_number_integer()) {
        return node.get<std::int64_t>();
    }
    if (node.is_number_float()) {
        return node.get<double>();
    }
    if (node.is_string()) {
        return node.get<std::string>();
    }
    if (node.is_null()) {
        return std::monostate{};
    }
    return node.dump();
}

// The pair is built anew on each dereference. Objects in it, also those inside an array, are views
// that share root_, while plain values and the list itself are copies, so changing those leaves
// the tree as it was.
std::pair<std::string, JSON::Value> JSON::Iterator::operator*() const {
    Node& value = it_.value();
    if (value.is_object()) {
        return {it_.key(), JSON(root_, &value)};
    }
    if (value.is_array()) {
        std::vector<Element> elements;
        for (Node& element : value) {
            if (element.is_object()) {
                elements.emplace_back(JSON(root_, &element));
            } else {
                elements.emplace_back(PlainOf(element));
            }
        }
        return {it_.key(), std::move(elements)};
    }
    return {it_.key(), PlainOf(value)};
}

}  // namespace Quarn::Framework
