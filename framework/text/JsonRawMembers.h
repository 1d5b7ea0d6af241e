// JsonRawMembers: the top-level members of a JSON object as spans of its text, without parsing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Framework {

/// Splits a JSON object's text into its top-level members, each as the source text of its name
/// (without the quotes, escapes left as written) and of its value, in one pass with no recursion
/// and no document: a value nested a hundred thousand levels deep costs one counter, not a stack
/// frame or a node per level. Values are only delimited, not checked: whoever reads a value
/// (the save reader, a bounded parse) checks it. The save keeper repairs a refused save this way,
/// dropping its in-run record whatever that holds.
class JsonRawMembers {
public:
    struct Member {
        std::string_view name;
        std::string_view value;
    };

    /// The members of the object that `text` holds (white space around it allowed); nothing,
    /// with why in `error`, when the text is no object or its members cannot be delimited.
    static std::optional<std::vector<Member>> Split(std::string_view text,
                                                    std::string* error = nullptr);
    /// An object's text from members, compact, in their order.
    static std::string Join(const std::vector<Member>& members);
};

}  // namespace Quarn::Framework
