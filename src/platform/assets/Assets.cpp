// Reading content files through SDL_RWops (no SDL_Init needed for file streams).
#include "platform/assets/Assets.h"

#include <SDL_rwops.h>

#include <filesystem>
#include <system_error>

namespace mw {

const char* AssetStatusName(AssetStatus status) {
    switch (status) {
        case AssetStatus::Ok: return "ok";
        case AssetStatus::NotFound: return "not found";
        case AssetStatus::BadName: return "bad name";
        case AssetStatus::ReadError: return "read error";
    }
    return "?";
}

bool Assets::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        const std::string_view segment =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (const char c : segment) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 32 || u == 127 || c == '\\' || c == ':') return false;
        }
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

namespace {

AssetData ReadFile(const std::string& contentDir, std::string_view relative) {
    AssetData out;
    if (!Assets::IsSafeName(relative)) {
        out.status = AssetStatus::BadName;
        return out;
    }
    std::string path = contentDir;
    if (!path.empty() && path.back() != '/') path += '/';
    path += relative;

    // fopen accepts a folder on some systems; a folder is not an asset.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        out.status = AssetStatus::ReadError;
        return out;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (rw == nullptr) {
        out.status = AssetStatus::NotFound;
        return out;
    }
    // Read in chunks: a package stream need not know its size up front. When it does, a short read
    // is an I/O error rather than the end of the file.
    const Sint64 size = SDL_RWsize(rw);
    char buffer[16384];
    while (true) {
        const size_t n = SDL_RWread(rw, buffer, 1, sizeof buffer);
        if (n > 0) out.bytes.append(buffer, n);
        if (n < sizeof buffer) break;
    }
    SDL_RWclose(rw);
    if (size >= 0 && static_cast<Sint64>(out.bytes.size()) != size) {
        out.status = AssetStatus::ReadError;
        out.bytes.clear();
    } else {
        out.status = AssetStatus::Ok;
    }
    return out;
}

}  // namespace

AssetData Assets::LoadText(std::string_view name) const {
    if (!IsSafeName(name)) return {AssetStatus::BadName, {}};
    std::string file(name);
    file += ".txt";
    return ReadFile(contentDir_, file);
}

AssetData Assets::LoadBytes(std::string_view relativePath) const { return ReadFile(contentDir_, relativePath); }

}  // namespace mw
