// TableSource: where an authored table comes from, and the console report of its problems.
#pragma once

#include <string>
#include <string_view>

namespace Quarn::Game {

/// The file an authored table is read from, and the one place its content problems are
/// reported. A table's Load entry notes every unknown member, value of the wrong kind or row
/// that is no object here and carries on, so a slip in one row never costs the rest of the
/// table; each note is a console line that names the file and the member's path
/// ("tables/angel_roulette.json: items[2].weight: expected a number"). Main thread only.
class TableSource {
public:
    /// A source named by its file (or any text that tells a developer where the data is).
    explicit TableSource(std::string file) : file_(std::move(file)) {}

    /// The file name the notes carry.
    const std::string& File() const { return file_; }
    /// Notes a problem the load stepped over (a console warning).
    void Warn(std::string_view path, std::string_view message);
    /// Notes a problem that emptied the table or a whole list (a console error).
    void Error(std::string_view path, std::string_view message);
    /// How many problems were noted.
    int ProblemCount() const { return problems_; }

private:
    std::string file_;
    int problems_ = 0;
};

}  // namespace Quarn::Game
