// The `marlowin prefs` developer command (list, get, set and delete stored preferences) and the
// JSON form of the whole store that the automation driver's dump carries.
#pragma once

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class PrefStore;

// The keys whose string values are int arrays; the store itself cannot tell.
bool IsIntArrayKey(std::string_view key);

// `args` are the words after "prefs". Exit codes: 0 done, 1 the key is absent or the store failed,
// 2 the command line is wrong (nothing is changed then).
int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Every stored key -> {"kind": "int"|"float"|"string"|"int-array", "value": ...}, int arrays decoded.
// A string under an int-array key that does not decode is shown as the string it is.
nlohmann::json PrefsToJson(const PrefStore& store);

}  // namespace mw
