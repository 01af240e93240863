// Parsers of the four catalogue files: header lines skipped by position, blank lines skipped,
// fields by ',', list elements by '|', pair parts by ':'.
#include "board/Catalogue.h"

#include <charconv>
#include <limits>

namespace mw {

namespace catalogue_text {

// A text ending in a line feed yields a final empty line, which ForEachRecord drops as blank.
std::vector<std::string_view> SplitLines(std::string_view text) { return Split(text, '\n'); }

// The parts are views into `text`, so its buffer must outlive them. Nothing is merged or dropped:
// "1||2" gives "1", "" and "2", and an empty text gives one empty part, so the result has at least
// one element.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

// Works on its own view of the text and writes `value` last, so a failed call leaves the caller's
// variable as it was.
bool ParseInt(std::string_view text, int& value) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Reached with nothing left for a blank field and for a lone sign.
    if (text.empty()) return false;
    // Digits only: from_chars alone would take a second sign.
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    // Parsed wider than int because the sign is applied afterwards: the magnitude of -2147483648
    // does not fit an int. Digits too many even for long long come back as an error from
    // from_chars.
    long long magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(signedValue);
    return true;
}

}  // namespace catalogue_text

namespace {

using catalogue_text::ParseInt;
using catalogue_text::Split;

// One record line being parsed; knows where it is for the error text.
class Record {
public:
    // Keeps views of the line and of the source name, so both must outlive the record;
    // ForEachRecord uses it as a temporary for one call of `parse`.
    Record(std::string_view source, size_t lineNumber, std::string_view line)
        : source_(source), lineNumber_(lineNumber), fields_(Split(line, ',')) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw CatalogueError(std::string(source_) + " line " + std::to_string(lineNumber_) + ": " + what);
    }

    // Fails only when the line has too few fields. A field that is present but empty is returned,
    // and the caller decides what that means.
    std::string_view Field(size_t index, const char* name) const {
        if (index >= fields_.size()) Fail(std::string(name) + " is missing");
        return fields_[index];
    }

    int Int(size_t index, const char* name) const {
        const std::string_view text = Field(index, name);
        int value = 0;
        // ParseInt gives one answer for both cases; IsBlank tells them apart for the message.
        if (!ParseInt(text, value)) Fail(std::string(name) + (IsBlank(text) ? " is empty" : " is not a number"));
        return value;
    }

    // An empty field fails too, because Split gives it one empty element. A list that is returned
    // therefore holds at least one number.
    std::vector<int> IntList(size_t index, const char* name) const {
        std::vector<int> values;
        for (const std::string_view element : Split(Field(index, name), '|')) {
            int value = 0;
            if (!ParseInt(element, value))
                Fail(std::string(name) + (IsBlank(element) ? " has an empty element" : " has a non-numeric element"));
            values.push_back(value);
        }
        return values;
    }

    // "3:9|4:6" becomes the sets 3 and 4 with counts 9 and 6. "3" and "3:9:1" both fail, since an
    // element must split into exactly two parts.
    std::vector<ItemSet> PairList(size_t index, const char* name) const {
        std::vector<ItemSet> pairs;
        for (const std::string_view element : Split(Field(index, name), '|')) {
            const auto parts = Split(element, ':');
            int id = 0;
            int count = 0;
            if (parts.size() != 2 || !ParseInt(parts[0], id) || !ParseInt(parts[1], count))
                Fail(std::string(name) + " needs pairs of the form set:count");
            pairs.emplace_back(id, count);
        }
        return pairs;
    }

private:
    // The same characters that IsSpace strips, so a text called blank here is one ParseInt found
    // empty.
    static bool IsBlank(std::string_view text) {
        return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
    }

    std::string_view source_;
    size_t lineNumber_;
    std::vector<std::string_view> fields_;
};

// Calls `parse` on every record line: after the header lines, blank (length zero) lines skipped.
template <typename F>
void ForEachRecord(std::string_view text, int headerLines, std::string_view source, F&& parse) {
    const auto lines = catalogue_text::SplitLines(text);
    for (size_t i = static_cast<size_t>(headerLines); i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        parse(Record(source, i + 1, lines[i]));
    }
}

}  // namespace

// The level is appended once all its fields have parsed, so a failing line adds nothing to `out`.
void ParseLevels(std::string_view text, std::vector<Level>& out, std::string_view source) {
    ForEachRecord(text, kLevelsHeaderLines, source, [&](const Record& r) {
        Level level;
        level.id = r.Int(0, "id");
        level.shape_ids = r.IntList(1, "shape_ids");
        level.time = r.Int(2, "time");
        level.gold_blocks = r.IntList(3, "gold_blocks");
        out.push_back(std::move(level));
    });
}

void ParseShapes(std::string_view text, std::vector<Shape>& out, std::string_view source) {
    ForEachRecord(text, kShapesHeaderLines, source, [&](const Record& r) {
        const int id = r.Int(0, "id");
        const int shapeId = r.Int(1, "shape_id");
        out.emplace_back(id, shapeId, r.PairList(2, "item_sets"));
    });
}

void ParseCubeItems(std::string_view text, std::vector<CubeItem>& out, std::string_view source) {
    ForEachRecord(text, kCubeItemsHeaderLines, source, [&](const Record& r) {
        const int id = r.Int(0, "id");
        std::string_view icon = r.Field(1, "icon_name");
        // A line with a CR LF ending still carries its carriage return, which would become part of
        // the resource name. Number fields need no such cut because ParseInt ignores it. With no
        // carriage return, find gives npos and the whole field stays.
        icon = icon.substr(0, icon.find('\r'));
        out.emplace_back(id, std::string(icon), std::string());
    });
}

void ParseCubeItemSets(std::string_view text, std::vector<CubeItemSet>& out, std::string_view source) {
    ForEachRecord(text, kCubeItemSetsHeaderLines, source, [&](const Record& r) {
        const int id = r.Int(0, "id");
        // Copied into a string because the field is a view into the file's text.
        std::string name(r.Field(1, "name"));
        out.emplace_back(id, std::move(name), r.IntList(2, "items"));
    });
}

}  // namespace mw
