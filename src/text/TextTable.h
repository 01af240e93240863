// One language's texts: a plain file of `key = text` lines, read once at start. A text may carry
// parameters by name ("Level {level}"), filled in by Format; "\n" in a text is a line break.
//
//   # a comment
//   level.label = Level {level}
//
// Keys are lower-case words joined by dots; a key given twice, a line without '=' or a broken
// parameter is an error at its line, so a table is whole or refused.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mw {

// A parameter's name and its value, for Format.
using TextArgs = std::vector<std::pair<std::string, std::string>>;

class TextTable {
public:
    // False (and `error`: the line and the reason) for anything but a well-formed table.
    bool Parse(std::string_view file, std::string& error);

    const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }
    // The text of `key`, or null.
    const std::string* Find(std::string_view key) const;

    // The parameters a text names, in order of first use ("{level}" gives "level").
    static std::vector<std::string> ParametersOf(std::string_view text);
    // `text` with each "{name}" replaced by its value; a name without a value stays as it is.
    static std::string Format(std::string_view text, const TextArgs& args);

private:
    std::map<std::string, std::string, std::less<>> entries_;
};

// The code points of UTF-8 text; false for a broken sequence.
bool DecodeUtf8Strict(std::string_view text, std::u32string& out);

}  // namespace mw
