// The level tools' files.
#include "levelgen/LevelFiles.h"

#include "levelgen/LevelCheck.h"

#include <fstream>
#include <sstream>

namespace mw {

namespace fs = std::filesystem;

// Moves whole texts between disk and memory, and builds the texts the level tools store. The file
// functions report failure by returning false and filling `error`, while the line check throws
// LevelLineError. AppendToFile is a read followed by a full write, so it shares the write's
// all-or-nothing replacement.
bool ReadWholeFile(const fs::path& path, std::string& text, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = "cannot read " + path.string() + ": no such file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    if (!in.good() && !in.eof()) {
        error = "cannot read " + path.string();
        return false;
    }
    text = s.str();
    return true;
}

bool WriteWholeFile(const fs::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    if (!path.parent_path().empty()) fs::create_directories(path.parent_path(), ec);
    const fs::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        // Tested after close, because buffered text may reach the disk only then and a full disk
        // would show up late.
        if (!out) {
            fs::remove(temporary, ec);
            error = "cannot write " + path.string();
            return false;
        }
    }
    // The inner block has ended, so the stream is closed before the rename; Windows can refuse to
    // rename an open file.
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        error = "cannot write " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool AppendToFile(const fs::path& path, const std::string& lines, std::string& error) {
    std::string text;
    std::error_code ec;
    // A file that exists but cannot be read stops the append; going on would replace its content
    // with the new lines alone.
    if (fs::exists(path, ec) && !ReadWholeFile(path, text, error)) return false;
    if (!text.empty() && text.back() != '\n') text += '\n';
    return WriteWholeFile(path, text + lines, error);
}

std::string CheckLevelLines(std::string_view levelFile, int* valid) {
    std::string results;
    int trues = 0, number = 0;
    while (!levelFile.empty()) {
        const std::size_t lf = levelFile.find('\n');
        const std::string_view line = levelFile.substr(0, lf);
        // After a final line feed the remainder is empty, which ends the loop without counting
        // another line.
        levelFile = lf == std::string_view::npos ? std::string_view() : levelFile.substr(lf + 1);
        ++number;
        bool ok = false;
        try {
            ok = CheckValidLevel(line);
        } catch (const LevelLineError& e) {
            throw LevelLineError("line " + std::to_string(number) + ": " + e.what());
        }
        trues += ok;
        results += std::to_string(number) + (ok ? ":True\n" : ":False\n");
    }
    if (valid != nullptr) *valid = trues;
    return results;
}

std::vector<std::string> FullBoxLines() {
    std::vector<std::string> lines;
    int h = 10, x = 10, y = 11;
    while (x < 13 || y < 13 || h < 13) {
        lines.push_back(FormatLevelLine(x, y, h, std::vector<int>(static_cast<std::size_t>(x * y * h), 1)));
        // One side grows per round: x catches up with y, then h does, then y moves on. From 10 x
        // 11 x 10 this gives 11 x 11 x 10, 11 x 11 x 11, 11 x 12 x 11, and the loop ends on
        // reaching 13 x 13 x 13 without adding it.
        if (x < y) ++x;
        else if (h < y) ++h;
        else ++y;
    }
    return lines;
}

}  // namespace mw
