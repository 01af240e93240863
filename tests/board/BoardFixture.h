// A throw-away content folder for board tests: a temporary folder with files written into it and
// a small catalogue that the scene tests load.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace mw::test {

class ContentFolder {
public:
    ContentFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mw-board-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ContentFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string dir() const { return path_.string(); }

    // Writes `text` to <folder>/<relative>, making the folders on the way.
    void Write(const std::string& relative, const std::string& text) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Three levels (1: shape 1, 180 s; 2: shape 2, no limit; 3: a shape that does not exist), two
    // shapes with grids 101 (three cubes) and 102 (six cubes), five items in two sets.
    void WriteSmallCatalogue() const {
        Write("Catalogue/Levels.txt",
              "# levels\n# header\n# header\nid,shape_ids,time,gold_blocks\n"
              "1,1,180,0\n2,2,0,0\n3,9,60,0\n");
        Write("Catalogue/Shapes.txt", "# shapes\n#\n#\nid,shape_id,item_sets\n1,101,1:5\n2,102,1:1|2:1\n");
        Write("Catalogue/CubeItems.txt", "# items\n#\nid,icon_name\n1,apple\n2,pear\n3,plum\n4,cat\n5,dog\n");
        Write("Catalogue/CubeItemSets.txt", "# sets\n#\nid,name,items\n1,fruit,1|2|3\n2,animals,4|5\n");
        Write("Shapes/Shape101.txt", "2,3,1\n3,3,1\n2,4,1\n");
        Write("Shapes/Shape102.txt", "0,0,0\n1,0,0\n2,0,0\n0,1,0\n1,1,0\n2,1,0\n");
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace mw::test
