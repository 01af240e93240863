#include "app/ContentFolder.h"

#include <filesystem>
#include <system_error>

namespace mw {

const std::string& DefaultContentDir() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path program = fs::read_symlink("/proc/self/exe", ec);
        if (!ec && program.has_parent_path()) {
            const fs::path installed = program.parent_path().parent_path() / MARLOWIN_INSTALLED_CONTENT;
            if (fs::is_regular_file(installed / "Catalogue" / "Levels.txt", ec)) return installed.string();
        }
        return std::string(MARLOWIN_DEFAULT_CONTENT);
    }();
    return dir;
}

}  // namespace mw
