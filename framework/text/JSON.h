// JSON: a thin, forgiving wrapper over one JSON object node.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "framework/values/DateTime.h"
#include "framework/values/Decimal.h"

namespace Quarn::Framework {

/// A present value that cannot be converted to the type asked for.
class JsonConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A thin wrapper over one object node of a JSON document with typed getters that give a
/// default (0, false, the zero date-time, no text, no wrapper) for a missing key instead of
/// failing. It is how the remote configuration, the save repair and analytics details read and
/// build JSON objects.
///
/// The wrapper does not copy: wrappers of nested objects share their parent's nodes, so a change
/// made through one shows in the parent and in its text. A wrapper made by parsing text or
/// empty owns its document; `Wrap` borrows a node the caller keeps alive. Present values that
/// cannot be converted, and text that is no JSON object, raise errors to the caller.
class JSON {
public:
    using Node = nlohmann::ordered_json;
    /// A plain value as enumeration gives it: null, bool, integer, float or text.
    using Plain = std::variant<std::monostate, bool, std::int64_t, double, std::string>;
    /// An element of an array value: a wrapper for an object element, else its plain value.
    using Element = std::variant<Plain, JSON>;
    /// A member value as enumeration gives it.
    using Value = std::variant<Plain, JSON, std::vector<Element>>;

    /// An empty object.
    JSON();
    /// Parses text whose top level must be an object; nlohmann::json::parse_error or
    /// JsonConversionError otherwise.
    explicit JSON(std::string_view data);
    /// Wraps the node when it is an object (shared, not copied); any other node or null gives
    /// a new empty object.
    static JSON Wrap(Node* node);

    /// The whole object as indented text.
    std::string Serialized() const;
    /// Replaces the wrapped object's content with the parsed text (as the text constructor).
    void SetSerialized(std::string_view data);
    /// The same text as `Serialized`.
    std::string ToString() const { return Serialized(); }

    /// Whether the object has the key (also when its value is null).
    bool ContainsKey(std::string_view key) const;
    /// The raw node of the key, or null when absent.
    const Node* Get(std::string_view key) const;
    /// Stores any value the JSON library converts, replacing an existing one.
    template <class V>
    void Set(std::string_view key, V&& value) {
        (*node_)[std::string(key)] = Node(std::forward<V>(value));
    }

    std::int32_t ToInt(std::string_view key) const;
    std::int64_t ToLong(std::string_view key) const;
    float ToFloat(std::string_view key) const;
    double ToDouble(std::string_view key) const;
    Decimal ToDecimal(std::string_view key) const;
    bool ToBool(std::string_view key) const;
    /// The zero date-time (0001-01-01) when missing.
    DateTime ToDateTime(std::string_view key) const;
    /// A text value without quotes, "" for null, the text form of a number or bool, the
    /// indented text of an object or array; nothing when missing.
    std::optional<std::string> ToString(std::string_view key) const;
    /// A wrapper sharing the nested object; nothing when missing or not an object.
    std::optional<JSON> ToJSON(std::string_view key) const;
    /// The texts of an array (elements converted to text); logs and gives an empty list when
    /// the key is missing or not an array.
    std::vector<std::string> ToStringList(std::string_view key) const;
    /// Wrappers of an array's elements (an empty object for a non-object element); logs and
    /// gives an empty list when the key is missing or not an array.
    std::vector<JSON> ToJSONList(std::string_view key) const;

    /// Enumerates (key, value) pairs in document order over the live object, one per step.
    class Iterator {
    public:
        std::pair<std::string, Value> operator*() const;
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return it_ != other.it_; }

    private:
        friend class JSON;
        Iterator(std::shared_ptr<Node> root, Node::iterator it) : root_(std::move(root)), it_(it) {}
        std::shared_ptr<Node> root_;
        Node::iterator it_;
    };
    Iterator begin() const { return Iterator(root_, node_->begin()); }
    Iterator end() const { return Iterator(root_, node_->end()); }

    /// The wrapped node.
    Node& Raw() const { return *node_; }

private:
    JSON(std::shared_ptr<Node> root, Node* node) : root_(std::move(root)), node_(node) {}
    static JSON WrapShared(const std::shared_ptr<Node>& root, Node* node);
    static Plain PlainOf(const Node& node);

    std::shared_ptr<Node> root_;  // keeps an owned document alive; null for a borrowed node
    Node* node_;
};

}  // namespace Quarn::Framework
