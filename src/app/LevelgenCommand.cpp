// The `marlowin levelgen` command.
#include "app/LevelgenCommand.h"

#include "app/ContentFolder.h"
#include "board/ShapeGrid.h"
#include "levelgen/ChallengeStages.h"
#include "levelgen/LevelCheck.h"
#include "levelgen/LevelFiles.h"
#include "levelgen/LevelGenerator.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

namespace mw {
namespace {

namespace fs = std::filesystem;

// Turns one command line into one output file. The words are sorted into a mode, positional words
// and options; the mode then builds its whole text in memory, from the level generator, the level
// checker or the catalogue's grids, and a single write at the end puts it on disk. Helpers at any
// depth leave by throwing CommandError, which the command catches in one place and turns into a
// message and an exit code. Modes that append read the old content first and write it back in
// front of the new lines. The two public catalogue functions share the same helpers but report
// failure as std::runtime_error.
constexpr const char* kUsage =
    "usage: marlowin levelgen MODE [ARGS] --out DIR [--seed N]\n"
    "  levels                         every box from 1x1x1 to 20x20x20          -> DIR/levels.txt\n"
    "  endless                        a 5x5x5 stage with an empty core          -> DIR/endless.txt\n"
    "  new-test                       an 8x6x16 grid filled from its middle     -> DIR/test.txt\n"
    "  challenge LINE --start IDS --escape DIRS\n"
    "                                 LINE's grid filled from the cells IDS (\"0,5\") given the\n"
    "                                 directions DIRS (\"1,4\"; 1-6)                -> DIR/test.txt\n"
    "  challenge-multi LINE --multi N LINE's box scaled by N, its holes kept    -> DIR/test.txt\n"
    "  shapes FILE [--multi N] [--name NAME]\n"
    "                                 one level per shape line of FILE, appended -> DIR/NAME (levelnew.txt)\n"
    "  old-shapes FILE [--multi N] [--name NAME]\n"
    "                                 the same with the simple fill              -> DIR/NAME (levels.txt)\n"
    "  check FILE --results NAME      each level line's number and True/False, appended -> DIR/NAME\n"
    "  boxes [--name NAME]            eight full boxes, 10x11x10 to 13x13x12, appended -> DIR/NAME (shape.txt)\n"
    "  catalogue-shapes [--content DIR] [--name NAME]\n"
    "                                 the catalogue's grids as shape lines       -> DIR/NAME (shape.txt)\n"
    "  stages [--content DIR] [--count N]\n"
    "                                 the challenge stages                       -> DIR/Challenges/Stages.txt\n"
    "LINE is x|y|height|cells (-1 no cube, 0 a cube to fill); a seed reproduces every mode's output.\n";

// A wrong command line (exit 2) or a failing file (exit 1).
struct CommandError {
    // Returned unchanged as the exit code; 2 also makes the command print the usage text after the
    // message.
    int code;
    std::string message;
};

// Being noreturn, this and FileFailure may stand where a value would have to be returned, as in
// the catch block of ParseLineArgument.
[[noreturn]] void Usage(const std::string& message) { throw CommandError{2, message}; }
[[noreturn]] void FileFailure(const std::string& message) { throw CommandError{1, message}; }

// The whole word must be one number: "12a", " 12" and "+12" are refused. A number too large for T
// fails in from_chars, so it is reported as not a number, while one that fits T but not min to max
// gets the range message.
template <typename T>
T ParseNumber(const std::string& text, const std::string& what, T min, T max) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        Usage(what + " is not a number: '" + text + "'");
    if (value < min || value > max)
        Usage(what + " " + text + " is outside " + std::to_string(min) + " to " + std::to_string(max));
    return value;
}

// Splits at commas and gives each piece to ParseNumber. With "0,5" the first comma is at 1, so "0"
// is read, start becomes 2, and the rest, "5", is the last piece. An empty piece, as in "1,,2" or
// after a trailing comma, is refused as not a number, so a returned list has at least one value.
std::vector<int> ParseList(const std::string& text, const std::string& what, int min, int max) {
    std::vector<int> values;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        values.push_back(ParseNumber<int>(text.substr(start, comma == std::string::npos ? comma : comma - start), what,
                                          min, max));
        if (comma == std::string::npos) return values;
        start = comma + 1;
    }
}

// Turns a failed read into exit 1 with the reader's own message, so callers get either the text or
// no return at all.
std::string ReadFile(const fs::path& path) {
    std::string text, error;
    if (!ReadWholeFile(path, text, error)) FileFailure(error);
    return text;
}

void WriteWhole(const fs::path& path, const std::string& text) {
    std::string error;
    if (!WriteWholeFile(path, text, error)) FileFailure(error);
}

// The previous content of an append target (none when the file does not exist yet), ending in a
// line feed when it has any.
std::string PreviousContent(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return {};
    std::string text = ReadFile(path);
    // Without this a file whose last line is unfinished would have the first appended line joined
    // onto it.
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
}

// Every line gets its line feed, the last one too, so texts made here can be put one after
// another; an empty list gives an empty text.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + '\n';
    return text;
}

// A name inside the output folder: a plain file name, no folders, nothing that climbs out.
std::string OutputName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos)
        Usage("--name and --results take a file name inside the output folder, not '" + name + "'");
    return name;
}

// A malformed line here was typed on the command line, so it counts as a usage error (exit 2). The
// same LevelLineError from a line inside a file is turned into exit 1 by the modes that read
// files.
LevelLine ParseLineArgument(const std::string& text, int maxValue) {
    try {
        return ParseLevelLine(text, maxValue);
    } catch (const LevelLineError& e) {
        Usage(std::string("the level line: ") + e.what());
    }
}

struct Arguments {
    std::string mode;
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;

    // Option names are stored with their dashes, so callers ask for "--out", not "out". nullopt
    // means the option was not given; an option given as "--out=" comes back as an empty string.
    std::optional<std::string> Option(const std::string& name) const {
        auto it = options.find(name);
        if (it == options.end()) return std::nullopt;
        return it->second;
    }
    // A missing word ends the command with exit 2, and `what` completes the message: "check needs
    // a level file".
    const std::string& Positional(std::size_t i, const char* what) const {
        if (i >= positional.size()) Usage(mode + " needs " + what);
        return positional[i];
    }
};

// Takes options in any position, as "--seed=5" or "--seed 5". The first word that is not an option
// is the mode and later ones are positional. Only a leading "--" marks an option, so a word
// starting with a single dash stays positional. A repeated option keeps its last value, and which
// options a mode uses is not checked here.
Arguments ParseArguments(const std::vector<std::string>& args) {
    static const char* const kOptions[] = {"--out",     "--seed",    "--start", "--escape", "--multi",
                                           "--name",    "--results", "--content", "--count"};
    Arguments a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string word = args[i], value;
        const std::size_t eq = word.find('=');
        if (word.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = word.substr(eq + 1);
            word = word.substr(0, eq);
        } else if (word.rfind("--", 0) == 0) {
            if (i + 1 >= args.size()) Usage(word + " needs a value");
            // Moves past the value so that the loop does not read it again as a word of its own.
            // It is taken as it stands, even when it begins with dashes.
            value = args[++i];
        }
        if (word.rfind("--", 0) == 0) {
            if (std::find_if(std::begin(kOptions), std::end(kOptions), [&](const char* o) { return word == o; }) ==
                std::end(kOptions))
                Usage("unknown option " + word);
            a.options[word] = value;
        } else if (a.mode.empty()) {
            a.mode = word;
        } else {
            a.positional.push_back(word);
        }
    }
    return a;
}

// The catalogue's grid files as shape lines: each grid's box with 0 on its cubes and -1 elsewhere.
std::map<int, LevelLine> CatalogueShapes(const std::string& contentDir) {
    std::map<int, LevelLine> shapes;
    std::error_code ec;
    const fs::path dir = fs::path(contentDir) / "Shapes";
    if (!fs::is_directory(dir, ec)) FileFailure("no shape grids in " + dir.string());
    // With the error code, a folder that cannot be opened gives an empty loop, which the check for
    // no shapes after it reports.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Shape", 0) != 0 || entry.path().extension() != ".txt") continue;
        int number = 0;
        // 5 is the length of "Shape" and 9 adds the length of ".txt", both of which the test above
        // has confirmed. "Shape12.txt" has 11 characters, so 2 are kept: "12". A name such as
        // "ShapeOld.txt" fails the number parse and is skipped, not reported.
        const std::string digits = name.substr(5, name.size() - 9);
        const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (err != std::errc() || end != digits.data() + digits.size()) continue;
        try {
            const ShapeGridFile grid = ParseShapeGrid(ReadFile(entry.path()), name);
            const GridBox box = MeasureShapeGrid(grid.cubes);
            if (box.CellCount() <= 0 || box.xSize > kMaxLevelSide || box.ySize > kMaxLevelSide ||
                box.height > kMaxLevelSide || box.CellCount() > kMaxLevelCells)
                continue;  // not a board the arrow rules can take
            LevelLine line;
            line.xSize = box.xSize;
            line.ySize = box.ySize;
            line.height = box.height;
            // Starts with every cell empty; the loop then marks the cells that hold a cube.
            line.cells.assign(static_cast<std::size_t>(box.CellCount()), -1);
            // Cube coordinates are moved so that the box's lowest corner is 0,0,0, then flattened
            // with x running fastest, then y, then z. In a box 3 wide and 4 deep, a cube at offset
            // 1,2,1 lands in cell 1 + 3 * (2 + 4 * 1) = 19.
            for (const CubeData& c : grid.cubes)
                line.cells[static_cast<std::size_t>((c.x - box.minX) +
                                                    box.xSize * ((c.y - box.minY) + box.ySize * (c.z - box.minZ)))] = 0;
            shapes.emplace(number, std::move(line));
        } catch (const CatalogueError& e) {
            FileFailure(e.what());
        }
    }
    if (shapes.empty()) FileFailure("no shape grids in " + dir.string());
    return shapes;
}

// Counts whatever is not -1, so it works both on a shape, where cubes are 0, and on a generated
// level, where they hold other values.
int CubeCount(const LevelLine& l) {
    return static_cast<int>(std::count_if(l.cells.begin(), l.cells.end(), [](int v) { return v != -1; }));
}

}  // namespace

// CommandError is private to this file and not a standard exception, so it must not leave through
// a public function; its message goes on in a std::runtime_error.
std::map<int, LevelLine> ReadCatalogueShapes(const std::string& contentDir) {
    try {
        return CatalogueShapes(contentDir);
    } catch (const CommandError& e) {
        throw std::runtime_error(e.message);
    }
}

// For each stage, sorts the unused shapes by how far their cube count is from the stage's target,
// generates a level from each in turn, and keeps the first that passes the checks. A shape serves
// one stage at most, so a count above the number of shapes ends in the exception. Failure at any
// stage throws before any text is formatted, so the caller gets the full set or nothing.
std::string MakeChallengeStages(const std::string& contentDir, int count, unsigned long long seed) {
    const std::map<int, LevelLine> shapes = ReadCatalogueShapes(contentDir);
    // Stages grow from about 12 to about 90 cubes: for each stage, the catalogue shapes nearest to
    // its target size are tried in shape order until one generates a level that clears.
    std::vector<std::pair<int, int>> bySize;  // cubes, shape number
    for (const auto& [number, line] : shapes) bySize.emplace_back(CubeCount(line), number);
    std::sort(bySize.begin(), bySize.end());
    std::vector<ChallengeStage> stages;
    std::vector<int> used;
    for (int stage = 1; stage <= count; ++stage) {
        // Integer steps from 12 to 90. With 24 stages, stage 2 aims at 12 + 78 / 23 = 15 cubes and
        // stage 24 at 12 + 78 = 90. A single stage uses 12, which also avoids dividing by zero.
        const int target = 12 + (count > 1 ? (stage - 1) * 78 / (count - 1) : 0);
        std::vector<std::pair<int, int>> candidates;  // distance to the target, shape
        for (const auto& [cubes, number] : bySize)
            if (std::find(used.begin(), used.end(), number) == used.end())
                candidates.emplace_back(std::abs(cubes - target), number);
        // Nearest size first; at equal distance the lower shape number wins, which keeps the
        // choice the same on every run.
        std::sort(candidates.begin(), candidates.end());
        bool made = false;
        // Gives up on the stage after its 40 nearest shapes, which bounds the work and keeps
        // shapes far from the target size out.
        for (std::size_t c = 0; c < candidates.size() && c < 40 && !made; ++c) {
            const int number = candidates[c].second;
            // Seed 1 gives stage 3 the seed 1003. Each attempt starts a new Random from it, so the
            // level depends on the shape and this seed, not on how many shapes failed before. The
            // same value is stored with the stage. Changing the formula changes every stage made
            // from a given seed.
            const std::uint64_t stageSeed = seed * 1000 + static_cast<std::uint64_t>(stage);
            Random random(stageSeed);
            LevelGenerator g(random);
            g.SetShape(shapes.at(number), 1);
            const std::string line = g.GetLevelData();
            // Reads the generated text back, so the checks below and the stored stage use the
            // level as its line describes it.
            const LevelLine level = ParseLevelLine(line);
            if (!FindEscapeOrder(level).cleared || CubeCount(level) == 0) continue;
            // The limit is rounded down: a shape of 45 cubes needs 45 * 9 / 10 = 40 arrows, so 39
            // is refused.
            if (std::count_if(level.cells.begin(), level.cells.end(), [](int v) { return IsArrow(v); }) <
                CubeCount(shapes.at(number)) * 9 / 10)
                continue;  // too many cubes turned into holes: the stage would not show its shape
            ChallengeStage s;
            s.id = stage;
            // Rises by 10 every second stage: 20 for stages 1 and 2, 30 for 3 and 4, 130 for 23
            // and 24.
            s.reward = 20 + 10 * ((stage - 1) / 2);
            s.shape = number;
            s.seed = stageSeed;
            s.level = level;
            stages.push_back(std::move(s));
            used.push_back(number);
            made = true;
        }
        if (!made) throw std::runtime_error("no catalogue shape gave a valid stage " + std::to_string(stage));
    }
    return FormatChallengeStages(stages);
}

namespace {

// What a mode writes: the file and its whole new text.
struct Output {
    fs::path target;
    std::string text;
};

// The folder to write into, once the mode is known to be one.
fs::path OutputFolder(const Arguments& a) {
    static const char* const kModes[] = {"levels", "endless",    "new-test", "challenge", "challenge-multi",
                                         "shapes", "old-shapes", "check",    "boxes",     "catalogue-shapes",
                                         "stages"};
    if (std::find_if(std::begin(kModes), std::end(kModes), [&](const char* m) { return a.mode == m; }) ==
        std::end(kModes))
        Usage("unknown mode '" + a.mode + "'");
    const std::optional<std::string> outDir = a.Option("--out");
    if (!outDir || outDir->empty()) Usage(a.mode + " needs --out DIR, the folder to write into");
    return *outDir;
}

// The seed given, or a new one (said in the output, so that the run can be made again).
std::uint64_t ChooseSeed(const Arguments& a) {
    if (const auto s = a.Option("--seed")) return ParseNumber<std::uint64_t>(*s, "--seed", 0, UINT64_MAX);
    return (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
}

// `challenge`: arrows chosen for the cells named, escaping the ways named.
Output ChallengeOutput(const Arguments& a, LevelGenerator& generator, const fs::path& folder) {
    const LevelLine line = ParseLineArgument(a.Positional(0, "a level line"), 6);
    if (!a.Option("--start") || !a.Option("--escape")) Usage("challenge needs --start IDS and --escape DIRS");
    const std::vector<int> start = ParseList(*a.Option("--start"), "a start cell", 0, line.CellCount() - 1);
    const std::vector<int> escape = ParseList(*a.Option("--escape"), "a direction", 1, 6);
    if (start.size() != escape.size())
        Usage("--start names " + std::to_string(start.size()) + " cells but --escape " + std::to_string(escape.size()) +
              " directions");
    return {folder / "test.txt",
            generator.GenerateLevelChallenge(line.xSize, line.ySize, line.height, line.cells, start, escape) + '\n'};
}

Output ChallengeMultiOutput(const Arguments& a, LevelGenerator& generator, const fs::path& folder, int multi) {
    const LevelLine line = ParseLineArgument(a.Positional(0, "a level line"), 6);
    if (static_cast<long long>(line.CellCount()) * multi * multi * multi > kMaxLevelCells)
        Usage("the scaled grid would have more than " + std::to_string(kMaxLevelCells) + " cells");
    return {folder / "test.txt",
            generator.GenerateLevelChallengeMulti(line.xSize, line.ySize, line.height, line.cells, multi) + '\n'};
}

// `shapes` and `old-shapes`: levels made from a shape list, after what the file already holds.
Output ShapesOutput(const Arguments& a, LevelGenerator& generator, const fs::path& folder, int multi) {
    const bool old = a.mode == "old-shapes";
    const std::string input = ReadFile(a.Positional(0, "a shape list file"));
    Output o;
    o.target = folder / OutputName(a.Option("--name").value_or(old ? "levels.txt" : "levelnew.txt"));
    std::vector<std::string> lines;
    try {
        lines = generator.LevelsFromShapes(input, multi, old);
    } catch (const LevelLineError& e) {
        FileFailure(a.Positional(0, "") + ": " + e.what());
    }
    o.text = PreviousContent(o.target) + Lines(lines);
    return o;
}

// `check`: each level's result appended to the results file, and the count of those that clear.
Output CheckOutput(const Arguments& a, const fs::path& folder, std::ostream& out) {
    const std::string& file = a.Positional(0, "a level file");
    const std::string input = ReadFile(file);
    if (!a.Option("--results")) Usage("check needs --results NAME, the file the results are appended to");
    Output o;
    o.target = folder / OutputName(*a.Option("--results"));
    std::string results;
    int valid = 0;
    try {
        results = CheckLevelLines(input, &valid);
    } catch (const LevelLineError& e) {
        FileFailure(file + " " + e.what());
    }
    const std::size_t lines = static_cast<std::size_t>(std::count(results.begin(), results.end(), '\n'));
    o.text = PreviousContent(o.target) + results;
    out << valid << " of " << lines << " levels can be cleared\n";
    return o;
}

// `stages`: the challenge stages file; without --seed the seed is 1, so that the file is made again
// the same.
Output StagesOutput(const Arguments& a, const fs::path& folder, std::uint64_t& seed) {
    const int count = a.Option("--count") ? ParseNumber<int>(*a.Option("--count"), "--count", 1, 200) : 24;
    Output o;
    o.target = folder / "Challenges" / "Stages.txt";
    if (!a.Option("--seed")) seed = 1;
    try {
        o.text = MakeChallengeStages(a.Option("--content").value_or(DefaultContentDir()), count, seed);
    } catch (const std::runtime_error& e) {
        FileFailure(e.what());
    }
    return o;
}

Output Generate(const Arguments& a, const fs::path& folder, std::uint64_t& seed, std::ostream& out) {
    Random random(seed);
    LevelGenerator generator(random);
    const int multi = a.Option("--multi") ? ParseNumber<int>(*a.Option("--multi"), "--multi", 1, 8) : 1;
    const auto name = [&](const char* fallback) { return OutputName(a.Option("--name").value_or(fallback)); };
    if (a.mode == "levels") return {folder / "levels.txt", Lines(generator.GenerateLevel())};
    if (a.mode == "endless")
        return {folder / "endless.txt", FormatLevelLine(5, 5, 5, generator.GenerateEndlessStage()) + '\n'};
    if (a.mode == "new-test") return {folder / "test.txt", generator.GenerateNewTest() + '\n'};
    if (a.mode == "challenge") return ChallengeOutput(a, generator, folder);
    if (a.mode == "challenge-multi") return ChallengeMultiOutput(a, generator, folder, multi);
    if (a.mode == "shapes" || a.mode == "old-shapes") return ShapesOutput(a, generator, folder, multi);
    if (a.mode == "check") return CheckOutput(a, folder, out);
    if (a.mode == "boxes") {
        Output o{folder / name("shape.txt"), {}};
        const std::vector<std::string> lines = FullBoxLines();
        o.text = PreviousContent(o.target) + Lines(lines);
        return o;
    }
    if (a.mode == "catalogue-shapes") {
        Output o{folder / name("shape.txt"), {}};
        for (const auto& [number, line] : CatalogueShapes(a.Option("--content").value_or(DefaultContentDir())))
            o.text += FormatLevelLine(line.xSize, line.ySize, line.height, line.cells) + '\n';
        return o;
    }
    return StagesOutput(a, folder, seed);
}

}  // namespace

int RunLevelgenCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        const Arguments a = ParseArguments(args);
        if (a.mode.empty() || a.mode == "help" || a.mode == "--help") {
            (a.mode.empty() ? err : out) << kUsage;
            return a.mode.empty() ? 2 : 0;
        }
        const fs::path folder = OutputFolder(a);
        std::uint64_t seed = ChooseSeed(a);
        const Output o = Generate(a, folder, seed, out);
        WriteWhole(o.target, o.text);
        out << "wrote " << o.target.string() << " (seed " << seed << ")\n";
        return 0;
    } catch (const CommandError& e) {
        err << "marlowin levelgen: " << e.message << "\n";
        if (e.code == 2) err << kUsage;
        return e.code;
    }
}

}  // namespace mw
