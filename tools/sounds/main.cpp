// make-sounds: writes every sound of the game under <out>/Sounds/ and removes WAV files there that
// no recipe makes any more. Usage: make-sounds --out DIR. Exit status 2 for bad arguments, 1 when
// a file cannot be written.
#include "Recipes.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    fs::path out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::cerr << "usage: make-sounds --out DIR\n";
            return 2;
        }
    }
    if (out.empty()) {
        std::cerr << "usage: make-sounds --out DIR\n";
        return 2;
    }

    const std::vector<snd::Sound> sounds = snd::AllSounds();
    std::error_code ec;
    fs::create_directories(out / "Sounds", ec);
    std::set<fs::path> written;
    for (const snd::Sound& s : sounds) {
        const fs::path path = out / s.file;
        const std::string bytes = snd::WavBytes(s.buffer);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::cerr << "make-sounds: cannot write " << path.string() << "\n";
            return 1;
        }
        written.insert(path.filename());
    }
    for (const auto& entry : fs::directory_iterator(out / "Sounds", ec))
        if (entry.path().extension() == ".wav" && !written.count(entry.path().filename()))
            fs::remove(entry.path(), ec);
    std::cout << "make-sounds: " << sounds.size() << " sounds written to " << (out / "Sounds").string() << "\n";
    return 0;
}
