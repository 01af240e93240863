// Optional libraries opened on first use instead of at process start: the game's start does not pay
// for loading the transfer library and the desktop notification stack (about thirty shared
// libraries between them), and a machine without one of them still runs the game, with that service
// reported missing.
#pragma once

#include <initializer_list>
#include <string>

namespace mw {

// The first of `names` that loads, kept open for the rest of the process; null with the loader's
// reasons in `error` when none does.
void* OpenSharedLibrary(std::initializer_list<const char*> names, std::string& error);

// The address of `symbol` in `library` (or in what it loaded), null with the reason in `error`.
void* FindSharedSymbol(void* library, const char* symbol, std::string& error);

// Binds a function pointer typed after the library's own declaration, e.g.
//   decltype(&curl_easy_init) init = nullptr;  BindSharedSymbol(lib, init, "curl_easy_init", error);
template <class Fn>
bool BindSharedSymbol(void* library, Fn& fn, const char* symbol, std::string& error) {
    fn = reinterpret_cast<Fn>(FindSharedSymbol(library, symbol, error));
    return fn != nullptr;
}

}  // namespace mw
