// JsonTextReader: a pull reader over JSON text that keeps each number's own text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Framework {

/// A syntax error in JSON text; the message names the byte offset.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The kind of the next value in the text.
enum class JsonKind { Null, Bool, Number, String, Object, Array, End, Invalid };

/// Reads JSON text token by token, straight into the records that own the data, without a
/// document in between: a full save text of several hundred kilobytes reads in well under a
/// millisecond this way, where building a document first takes several.
///
/// Numbers are handed over as their source text, so that a decimal keeps the scale it was
/// written with and its 29 digits (a double would lose both). Syntax errors throw
/// `JsonReadError`; a value of an unexpected type is the caller's to skip (`Skip`) and report
/// (`ReportError`): the collected errors say what was left at its default.
class JsonTextReader {
public:
    /// Reads `text`, which must outlive the reader.
    explicit JsonTextReader(std::string_view text);

    /// The kind of the next value (white space skipped); End at '}' / ']' or the end of text.
    JsonKind Peek();
    /// Consumes '{'; throws when the next value is no object.
    void BeginObject();
    /// Moves to the next member of the open object: true and its name, or false after
    /// consuming the closing '}'.
    bool NextMember(std::string& name);
    /// Consumes '['; throws when the next value is no array.
    void BeginArray();
    /// Moves to the next element of the open array: true, or false after consuming ']'.
    bool NextElement();

    /// Consumes null.
    void ReadNull();
    /// Consumes true or false.
    bool ReadBool();
    /// Consumes a number and gives its source text (valid until the reader is destroyed).
    std::string_view ReadNumberText();
    /// Consumes a string and gives its unescaped UTF-8 text.
    std::string ReadString();
    /// Consumes any one value.
    void Skip();
    /// Consumes any one value and gives its exact source text.
    std::string_view ReadRawValue();
    /// Consumes any one value into a document of the JSON library (integers as integers,
    /// other numbers as doubles).
    nlohmann::ordered_json ReadJson();
    /// Throws unless only white space remains.
    void ExpectEnd();

    /// Records a problem with a value that was skipped or defaulted (with the offset).
    void ReportError(std::string_view message);
    /// The problems recorded so far.
    const std::vector<std::string>& Errors() const { return errors_; }
    /// Byte offset of the next character to read.
    std::size_t Offset() const { return pos_; }

private:
    [[noreturn]] void Fail(std::string_view message) const;
    void SkipWhiteSpace();
    /// Enters a container of kind, opened by opener.
    void Open(JsonKind kind, char opener, std::string_view kindError);
    /// Steps over the separator before the open container's next item; false (and the container
    /// closed) at closer. A non-empty trailingError refuses closer right after a separator.
    bool NextItem(char closer, std::string_view endError, std::string_view separatorError,
                  std::string_view trailingError);
    void ExpectLiteral(std::string_view literal);
    void ReadStringInto(std::string& out);
    void AppendUtf8(std::uint32_t codePoint, std::string& out);
    std::uint32_t ReadHex4();

    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<char> open_;       // '{' or '[' per open container
    std::vector<bool> firstItem_;  // per open container: no item read yet
    std::vector<std::string> errors_;
    int depth_ = 0;
};

}  // namespace Quarn::Framework
