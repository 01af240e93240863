// The assets layer: text assets by resource name and raw bytes by relative path, read from the
// content folder through SDL_RWops so that a port can read from its application package instead
// of the file system. Names are checked before anything is opened: a name can never reach outside
// the content folder.
#pragma once

#include <string>
#include <string_view>

namespace mw {

enum class AssetStatus {
    Ok,
    NotFound,   // no such file under the content folder
    BadName,    // empty, absolute, "..", "." or empty segments, backslashes, control characters
    ReadError,  // the file exists but could not be read (a folder, an I/O error)
};

const char* AssetStatusName(AssetStatus status);

struct AssetData {
    AssetStatus status = AssetStatus::NotFound;
    std::string bytes;  // the file's content when status is Ok

    bool ok() const { return status == AssetStatus::Ok; }
    explicit operator bool() const { return ok(); }
};

class Assets {
public:
    explicit Assets(std::string contentDir) : contentDir_(std::move(contentDir)) {}

    // A relative path of plain segments separated by '/': no leading '/', no "." or "..", no empty
    // segment, no backslash, no ':' (drive letters, URIs) and no control character.
    static bool IsSafeName(std::string_view name);

    // The text asset named `name`: the file <contentDir>/<name>.txt.
    AssetData LoadText(std::string_view name) const;
    // The file <contentDir>/<relativePath>, as bytes.
    AssetData LoadBytes(std::string_view relativePath) const;

    const std::string& contentDir() const { return contentDir_; }

private:
    std::string contentDir_;
};

}  // namespace mw
