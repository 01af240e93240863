// The `marlowin prefs` developer command and the JSON form of the preference store.
#include "app/PrefsCommand.h"

#include "platform/prefs/DataFolder.h"
#include "platform/prefs/FolderLock.h"
#include "platform/prefs/PrefIntArray.h"
#include "platform/prefs/PrefStore.h"
#include "store/StoreKeys.h"

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <variant>

namespace mw {
namespace {


// Printed when the shape of the line is wrong: a missing folder, an unknown sub-command or a wrong
// number of words. A bad kind or value for `set` gets only its own message.
constexpr const char* kUsage =
    "usage: prefs list | get KEY | set KEY int|float|string|int-array VALUE | delete KEY [--data-dir DIR]\n";

// A value as the command shows it: the stored kind, except that a decodable string under an
// int-array key is the array.
struct Shown {
    // `kind` must name the alternative held in `value`; Show sets the two together.
    std::string kind;
    std::variant<std::int32_t, float, std::string, std::vector<std::int32_t>> value;
};

// `kind` and the alternative held in `value` must agree, as std::get throws on a mismatch.
Shown Show(const std::string& key, PrefStore::Kind kind, const PrefStore::Value& value) {
    if (kind == PrefStore::Kind::String && IsIntArrayKey(key)) {
        auto decoded = PrefIntArray::Decode(std::get<std::string>(value));
        // Text that does not decode is no error here: it falls through and is shown as the plain
        // string that is stored.
        if (decoded.error == PrefIntArray::DecodeError::None) return {"int-array", std::move(decoded.values)};
    }
    switch (kind) {
        case PrefStore::Kind::Int: return {"int", std::get<std::int32_t>(value)};
        case PrefStore::Kind::Float: return {"float", std::get<float>(value)};
        case PrefStore::Kind::String: return {"string", std::get<std::string>(value)};
    }
    // Reached only if `kind` holds none of the three enumerators.
    return {"string", std::string()};
}

// nlohmann::json refuses to serialise text that is not UTF-8; stored strings may be anything.
nlohmann::json JsonText(const std::string& text) {
    // Building the value does not check the text; only dump() does, by throwing. The trial dump
    // finds bad bytes, and the second dump puts replacement characters in their place. Parsing
    // that output back gives a value that later dumps accept.
    nlohmann::json j = text;
    try {
        (void)j.dump();
    } catch (const nlohmann::json::type_error&) {
        j = nlohmann::json::parse(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    return j;
}

std::string FloatText(float v) {
    std::array<char, 64> buf{};
    // Writes the shortest text that reads back as the same float, so 0.1f gives "0.1" in any
    // locale. That form fits well within 64 characters. No terminating zero is written, hence the
    // end pointer below.
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return std::string(buf.data(), r.ptr);
}

// Gives the form that ParseArray reads: {30, 70} becomes "30,70" and an empty array the empty
// text.
std::string ArrayText(const std::vector<std::int32_t>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(values[i]);
    }
    return out;
}

// `quoteStrings` for the listing, where a string with a line break must not look like two keys.
std::string ValueText(const Shown& s, bool quoteStrings) {
    // Quoting touches strings alone: a line break inside one comes out as the two characters \n
    // and the listing keeps one line for the value.
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>) return std::to_string(v);
            else if constexpr (std::is_same_v<T, float>) return FloatText(v);
            else if constexpr (std::is_same_v<T, std::string>) return quoteStrings ? JsonText(v).dump() : v;
            else return ArrayText(v);
        },
        s.value);
}

// Takes off spaces only; a tab stays and makes the number parsers refuse the text.
std::string Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// The whole text must be one number within range: "12x", " 12", "+12" and "2147483648" all give
// nullopt.
std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::int32_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

// A finite number: SQLite keeps a NaN as no value at all, and no stored time or amount is infinite.
std::optional<float> ParseFloat(std::string_view text) {
    float v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// "30,70" -> {30, 70}; the empty text is the empty array.
std::optional<std::vector<std::int32_t>> ParseArray(std::string_view text) {
    std::vector<std::int32_t> values;
    // Without this the empty text would reach ParseInt as one empty item and be refused.
    if (Trim(text).empty()) return values;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // For "30, 70" the first comma is at 2, so the items are "30" and " 70", trimmed to "70".
        // With no comma left, npos as the length takes the rest. A trailing comma leaves an empty
        // last item, which fails the whole list.
        const auto item = ParseInt(Trim(text.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (!item) return std::nullopt;
        values.push_back(*item);
        if (comma == std::string_view::npos) return values;
        start = comma + 1;
    }
}

using NewValue = std::variant<std::int32_t, float, std::string, std::vector<std::int32_t>>;

// The value of `set`, or nullopt with the reason on `err`.
std::optional<NewValue> ParseValue(const std::string& kind, const std::string& text, std::ostream& err) {
    if (kind == "int") {
        if (auto v = ParseInt(text)) return NewValue{*v};
        err << "prefs: \"" << text << "\" is not a 32-bit integer\n";
    } else if (kind == "float") {
        if (auto v = ParseFloat(text)) return NewValue{*v};
        err << "prefs: \"" << text << "\" is not a finite number\n";
    } else if (kind == "string") {
        return NewValue{text};
    } else if (kind == "int-array") {
        if (auto v = ParseArray(text)) return NewValue{std::move(*v)};
        err << "prefs: \"" << text << "\" is not a comma-separated list of 32-bit integers\n";
    } else {
        err << "prefs: unknown kind \"" << kind << "\" (int, float, string or int-array)\n";
    }
    return std::nullopt;
}

// The kind the game keeps under `key`, as the command names it; null for a key the game never
// reads.
const char* KnownKind(std::string_view key) {
    const auto name = [](keys::Kind kind) {
        switch (kind) {
            case keys::Kind::Int: return "int";
            case keys::Kind::Float: return "float";
            case keys::Kind::Text: return "string";
            case keys::Kind::IntList: return "int-array";
        }
        return "string";
    };
    for (const keys::Entry& k : keys::kAll)
        if (k.name == key) return name(k.kind);
    // "PuzzleData0", "PuzzleData1", ...: one text per puzzle.
    if (key.size() > keys::PuzzleDataPrefix.size() && key.substr(0, keys::PuzzleDataPrefix.size()) == keys::PuzzleDataPrefix &&
        key.find_first_not_of("0123456789", keys::PuzzleDataPrefix.size()) == std::string_view::npos)
        return name(keys::Kind::Text);
    return nullptr;
}

}  // namespace

bool IsIntArrayKey(std::string_view key) {
    // Both the name and the kind must match an entry of the table. An encoded array under a key
    // that is not listed is therefore shown as its string.
    for (const keys::Entry& k : keys::kAll)
        if (k.kind == keys::Kind::IntList && k.name == key) return true;
    return false;
}

nlohmann::json PrefsToJson(const PrefStore& store) {
    // Starts as an object so that an empty store gives {} and not null.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& e : store.List()) {
        const Shown s = Show(e.key, e.kind, e.value);
        // Strings pass through JsonText so that dumping the result cannot throw. A float is
        // widened to double, so 0.1f appears as 0.10000000149011612.
        nlohmann::json value = std::visit(
            [](const auto& v) -> nlohmann::json {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) return JsonText(v);
                else return v;
            },
            s.value);
        out[JsonText(e.key).get<std::string>()] = {{"kind", s.kind}, {"value", std::move(value)}};
    }
    return out;
}

namespace {

constexpr int kUsageError = 2;
constexpr int kStoreError = 1;

// The command line, checked: the data folder if one is given, the sub-command's words, and the
// value of a `set`.
struct PrefsLine {
    std::optional<std::filesystem::path> dataDir;
    std::vector<std::string> words;
    std::optional<NewValue> newValue;
};

// Takes --data-dir out of the words; the exit code when the line is wrong.
std::optional<int> SplitDataDir(const std::vector<std::string>& args, std::ostream& err, PrefsLine& line) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--data-dir") {
            if (i + 1 >= args.size()) {
                err << "prefs: --data-dir needs a folder\n" << kUsage;
                return kUsageError;
            }
            line.dataDir = args[++i];
        } else if (a.rfind("--data-dir=", 0) == 0) {
            line.dataDir = a.substr(std::string_view("--data-dir=").size());
        } else {
            line.words.push_back(a);
        }
    }
    if (line.dataDir && line.dataDir->empty()) {
        err << "prefs: --data-dir needs a folder\n" << kUsage;
        return kUsageError;
    }
    return std::nullopt;
}

// Everything about the command line is checked before the store is touched, so that a wrong
// command changes nothing and creates nothing.
std::optional<int> ReadPrefsLine(const std::vector<std::string>& args, std::ostream& err, PrefsLine& line) {
    if (const std::optional<int> code = SplitDataDir(args, err, line)) return code;
    const std::vector<std::string>& words = line.words;
    if (words.empty()) {
        err << "prefs: no sub-command\n" << kUsage;
        return kUsageError;
    }
    const std::string& sub = words[0];
    const std::size_t expected = sub == "list" ? 1 : sub == "get" || sub == "delete" ? 2 : sub == "set" ? 4 : 0;
    if (expected == 0) {
        err << "prefs: unknown sub-command \"" << sub << "\"\n" << kUsage;
        return kUsageError;
    }
    if (words.size() != expected) {
        err << "prefs " << sub << ": " << (words.size() < expected ? "missing argument" : "too many arguments")
            << "\n" << kUsage;
        return kUsageError;
    }
    if (sub == "set") {
        // A key the game reads holds one kind: any other would read as the key's default, in silence.
        if (const char* kind = KnownKind(words[1]); kind != nullptr && words[2] != kind) {
            err << "prefs: " << words[1] << " holds " << (kind[0] == 'i' ? "an " : "a ") << kind
                << " (set " << words[1] << " " << kind << " VALUE); nothing was changed\n";
            return kUsageError;
        }
        line.newValue = ParseValue(words[2], words[3], err);
        if (!line.newValue) return kUsageError;
    }
    return std::nullopt;
}

// The folder given or the per-user one; empty, with the reason on `err`, when there is none.
std::filesystem::path DataFolderOf(const PrefsLine& line, std::ostream& err) {
    if (line.dataDir) return *line.dataDir;
    std::string why;
    std::filesystem::path folder = DefaultDataFolder(&why);
    if (folder.empty()) err << "prefs: " << why << "; give one with --data-dir DIR\n";
    return folder;
}

// The store in the folder given or the per-user one, if it keeps what it is told (and can be
// written, for a sub-command that writes); null, with the reason on `err`, when it cannot serve.
// A sub-command that writes takes the folder's lock first, as the game does: while a game runs on
// the folder it is refused, since the game would overwrite the change from what it holds.
std::unique_ptr<PrefStore> OpenPrefs(const PrefsLine& line, const std::filesystem::path& folder, std::ostream& err,
                                     std::optional<FolderLock>& lock) {
    const std::string& sub = line.words[0];
    const bool writes = sub == "set" || sub == "delete";
    // (A folder that cannot be written takes no lock: the store below is read-only and refuses.)
    if (std::string why; writes && PrepareDataFolder(folder, why) && !(lock = FolderLock::Take(folder, why))) {
        err << "prefs: " << why << "; nothing was changed\n";
        return nullptr;
    }
    auto store = PrefStore::Open(folder);
    if (!store->IsPersistent()) {
        // A store in memory would take the command and forget it at once.
        err << "prefs: the preference store in " << folder.string() << " cannot be used (see the log above)\n";
        return nullptr;
    }
    if (writes && !store->IsWritable()) {
        err << "prefs: the preference store " << store->FilePath().string() << " is read-only; nothing was changed\n";
        return nullptr;
    }
    return store;
}

int ListPrefs(const PrefStore& store, std::ostream& out) {
    for (const auto& e : store.List()) {
        const Shown s = Show(e.key, e.kind, e.value);
        out << e.key << '\t' << s.kind << '\t' << ValueText(s, true) << '\n';
    }
    return 0;
}

int GetOrDeletePref(PrefStore& store, const std::string& sub, const std::string& key, std::ostream& out,
                    std::ostream& err) {
    if (!store.HasKey(key)) {
        err << "prefs: no key \"" << key << "\" in " << store.FilePath().string() << "\n";
        return kStoreError;
    }
    if (sub == "delete") {
        if (store.DeleteKey(key)) return 0;
        err << "prefs: could not delete \"" << key << "\"\n";
        return kStoreError;
    }
    for (const auto& e : store.List()) {
        if (e.key != key) continue;
        out << ValueText(Show(e.key, e.kind, e.value), false) << '\n';
        return 0;
    }
    err << "prefs: could not read \"" << key << "\"\n";
    return kStoreError;
}

int SetPref(PrefStore& store, const std::string& key, const NewValue& value, std::ostream& err) {
    const bool ok = std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>) return store.SetInt(key, v);
            else if constexpr (std::is_same_v<T, float>) return store.SetFloat(key, v);
            else if constexpr (std::is_same_v<T, std::string>) return store.SetString(key, v);
            else return PrefIntArray::SetIntArray(store, key, v);
        },
        value);
    if (!ok) {
        err << "prefs: could not write \"" << key << "\" (see the log above)\n";
        return kStoreError;
    }
    return 0;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    PrefsLine line;
    if (const std::optional<int> code = ReadPrefsLine(args, err, line)) return *code;
    const std::filesystem::path folder = DataFolderOf(line, err);
    if (folder.empty()) return kStoreError;
    const std::string& sub = line.words[0];
    const std::string& key = line.words.size() > 1 ? line.words[1] : sub;
    if (sub != "set") {
        // Reading (or deleting from) a store that is not there creates nothing: no folder, no file.
        std::error_code ec;
        if (!std::filesystem::exists(folder / PrefStore::kFileName, ec)) {
            if (sub == "list") {
                err << "prefs: no preference store in " << folder.string() << "\n";
                return 0;
            }
            err << "prefs: no key \"" << key << "\": no preference store in " << folder.string() << "\n";
            return kStoreError;
        }
    }
    if (sub == "set" && KnownKind(key) == nullptr)
        err << "prefs: warning: the game reads no key \"" << key << "\"; setting it anyway\n";
    std::optional<FolderLock> lock;
    const auto store = OpenPrefs(line, folder, err, lock);
    if (store == nullptr) return kStoreError;
    if (sub == "list") return ListPrefs(*store, out);
    if (sub == "get" || sub == "delete") return GetOrDeletePref(*store, sub, key, out, err);
    return SetPref(*store, key, *line.newValue, err);
}

}  // namespace mw
