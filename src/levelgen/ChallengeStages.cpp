// The challenge stages file.
#include "levelgen/ChallengeStages.h"

#include <charconv>

namespace mw {
namespace {

// Reads stage records from text and writes them back in the same line form. Each line gives up
// four comma-separated numbers, the rest goes to ParseLevelLine, and the record is checked before
// it joins the list. Errors inside a line start without a place; a single catch adds the line
// number and rethrows, so one bad line means no stages at all. The heading that
// FormatChallengeStages writes is made of comment lines the parser skips.
template <typename T>
T Number(std::string_view field, const char* what) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    T value{};
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // A minus sign is accepted for int fields but refused for the unsigned seed.
    if (field.empty() || ec != std::errc() || end != field.data() + field.size())
        throw LevelLineError(std::string(what) + " is not a number: '" + std::string(field) + "'");
    return value;
}

}  // namespace

std::vector<ChallengeStage> ParseChallengeStages(std::string_view text) {
    std::vector<ChallengeStage> stages;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a line feed runs to the end of the text; start then passes the size
        // and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before comments and blank lines are skipped, so errors give the position in the
        // file.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // '#' must be the very first character; an indented one is read as a record.
        if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') continue;
        try {
            std::string_view fields[4];
            for (std::string_view& f : fields) {
                const std::size_t comma = line.find(',');
                if (comma == std::string_view::npos) throw LevelLineError("a stage needs id,reward,shape,seed,level");
                f = line.substr(0, comma);
                // After four cuts `line` holds just the level record.
                line.remove_prefix(comma + 1);
            }
            ChallengeStage s;
            s.id = Number<int>(fields[0], "the id");
            s.reward = Number<int>(fields[1], "the reward");
            s.shape = Number<int>(fields[2], "the shape");
            s.seed = Number<std::uint64_t>(fields[3], "the seed");
            // The id must be one more than the stages accepted so far: after two stages only 3
            // passes, which refuses gaps and repeats alike.
            if (s.id != static_cast<int>(stages.size()) + 1)
                throw LevelLineError("stage ids must run 1, 2, ... in order; found " + std::to_string(s.id));
            if (s.reward < 0) throw LevelLineError("a negative reward");
            s.level = ParseLevelLine(line);
            bool anyCube = false;
            for (int v : s.level.cells) anyCube = anyCube || IsArrow(v);
            if (!anyCube) throw LevelLineError("the stage has no cube");
            stages.push_back(std::move(s));
        } catch (const LevelLineError& e) {
            throw LevelLineError("line " + std::to_string(number) + ": " + e.what());
        }
    }
    return stages;
}

std::string FormatChallengeStages(const std::vector<ChallengeStage>& stages) {
    std::string text =
        "# The challenge stages: arrow levels made by `marlowin levelgen stages` from catalogue shapes\n"
        "# (tools/make-content), each one cleared by the level check before it was kept.\n"
        "# id,reward,shape,seed,level (x|y|height|cells: -1 none, 1-6 down up left right back front)\n";
    // Nothing is checked here: a list whose ids are out of order can be written but not read back.
    for (const ChallengeStage& s : stages)
        text += std::to_string(s.id) + ',' + std::to_string(s.reward) + ',' + std::to_string(s.shape) + ',' +
                std::to_string(s.seed) + ',' + FormatLevelLine(s.level.xSize, s.level.ySize, s.level.height, s.level.cells) +
                '\n';
    return text;
}

}  // namespace mw
