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
    // A stream that knows its size is read straight into the bytes, and a short read (or a file
    // that grew meanwhile) is an I/O error rather than the end of the file; one that does not (a
    // package stream) is read in chunks.
    const Sint64 size = SDL_RWsize(rw);
    bool complete = true;
    if (size >= 0) {
        out.bytes.resize(static_cast<size_t>(size));
        size_t got = 0;
        while (got < out.bytes.size()) {
            const size_t n = SDL_RWread(rw, out.bytes.data() + got, 1, out.bytes.size() - got);
            if (n == 0) break;
            got += n;
        }
        char extra = 0;
        complete = got == out.bytes.size() && SDL_RWread(rw, &extra, 1, 1) == 0;
    } else {
        char buffer[16384];
        while (true) {
            const size_t n = SDL_RWread(rw, buffer, 1, sizeof buffer);
            if (n > 0) out.bytes.append(buffer, n);
            if (n < sizeof buffer) break;
        }
    }
    SDL_RWclose(rw);
    if (!complete) {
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
