// Fuzzes the shapes catalogue parser: any text either parses or throws CatalogueError.
#include "board/Catalogue.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<mw::Shape> out;
    try {
        mw::ParseShapes(text, out);
    } catch (const mw::CatalogueError&) {
    }
    return 0;
}
