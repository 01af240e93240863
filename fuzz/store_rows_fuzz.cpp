// Fuzzes the reading of the store's rows as a device may hold them (written by an older build, by
// hand, by a broken disk): rows whose value is of any SQLite type, whatever their kind says, and
// rows whose kind breaks the table's rule, are read back through the store and its JSON form
// without a crash; the store stays in place, and every read agrees with the listing.
//
// Input: one row a line, "<value type byte><kind byte><key>\t<value>". The value type byte picks
// integer, real, text, blob or NULL; the kind byte picks int, float, string or a kind of its own.
#include "FuzzFolder.h"
#include "app/PrefsCommand.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

#include <sqlite3.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

const std::filesystem::path& Folder() { return mw::fuzz::Folder("rows"); }

void Insert(sqlite3* db, std::string_view line) {
    if (line.size() < 2) return;
    const unsigned char type = static_cast<unsigned char>(line[0]) % 5;
    const unsigned char kindPick = static_cast<unsigned char>(line[1]) % 4;
    line.remove_prefix(2);
    const std::size_t tab = line.find('\t');
    const std::string_view key = line.substr(0, tab);
    const std::string_view value = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    static const char* const kKinds[] = {"int", "float", "string", "other"};

    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &s,
                           nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, kKinds[kindPick], -1, SQLITE_STATIC);
    const std::string v(value);
    switch (type) {
        case 0: sqlite3_bind_int64(s, 3, std::strtoll(v.c_str(), nullptr, 10)); break;
        case 1: sqlite3_bind_double(s, 3, std::strtod(v.c_str(), nullptr)); break;
        case 2: sqlite3_bind_text(s, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); break;
        case 3: sqlite3_bind_blob(s, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); break;
        default: sqlite3_bind_null(s, 3); break;
    }
    sqlite3_step(s);
    sqlite3_finalize(s);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mw::Log::SetLevel("off");
    // Creates the file with its table.
    if (!mw::PrefStore::Open(Folder())->IsWritable()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = Folder() / mw::PrefStore::kFileName;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) std::abort();
    sqlite3_exec(db, "PRAGMA ignore_check_constraints = ON; DELETE FROM prefs", nullptr, nullptr, nullptr);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        Insert(db, text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    sqlite3_close(db);

    const auto store = mw::PrefStore::Open(Folder());
    if (!store->IsWritable() || store->FilePath() != file) std::abort();
    for (const auto& e : std::filesystem::directory_iterator(Folder()))
        if (e.path().filename().string().find(".broken-") != std::string::npos) std::abort();
    std::string previous;
    bool first = true;
    for (const auto& e : store->List()) {
        if (!first && e.key <= previous) std::abort();  // in key order, each once
        first = false;
        previous = e.key;
        if (store->KindOf(e.key) != e.kind) std::abort();
        switch (e.kind) {
            case mw::PrefStore::Kind::Int:
                if (store->GetInt(e.key, 7) != std::get<std::int32_t>(e.value)) std::abort();
                break;
            case mw::PrefStore::Kind::Float: {
                const float f = store->GetFloat(e.key, 7.0f), g = std::get<float>(e.value);
                if (std::memcmp(&f, &g, sizeof f) != 0 && !(f != f && g != g)) std::abort();
                break;
            }
            case mw::PrefStore::Kind::String:
                if (store->GetString(e.key, "x") != std::get<std::string>(e.value)) std::abort();
                break;
        }
    }
    (void)mw::PrefsToJson(*store).dump();
    return 0;
}
