// Fuzzes the web link check that stands between the settings' privacy link and the system's link
// handler: whatever it accepts must be an https address of printable ASCII with a plain host name,
// nothing a handler could read as a second argument, a quote or another scheme.
#include "platform/services/LinkOpener.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    if (!mw::IsSafeWebLink(url)) return 0;
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.size() > 2048) std::abort();
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) std::abort();
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F) std::abort();
        if (std::string_view("\"'`<>\\").find(ch) != std::string_view::npos) std::abort();
    }
    const std::string_view rest = url.substr(scheme.size());
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) std::abort();  // no user name before the host
    const std::string_view host = authority.substr(0, authority.find(':'));
    if (host.empty()) std::abort();
    for (const char c : host)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '.' && c != '-') std::abort();
    return 0;
}
