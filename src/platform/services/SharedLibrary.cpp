/*
 * Wraps the dynamic loader so that callers get a null pointer and a readable reason instead of
 * asking dlerror themselves.
 */
#include "platform/services/SharedLibrary.h"

#include <dlfcn.h>

namespace mw {

void* OpenSharedLibrary(std::initializer_list<const char*> names, std::string& error) {
    error.clear();
    for (const char* name : names) {
        if (void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
            error.clear();
            return library;
        }
        // Reading dlerror also clears it, so it is read once per failed name, and the reasons are
        // joined with "; ".
        const char* why = dlerror();
        if (!error.empty()) error += "; ";
        error += why != nullptr ? why : name;
    }
    if (error.empty()) error = "no library named";
    return nullptr;
}

void* FindSharedSymbol(void* library, const char* symbol, std::string& error) {
    if (library == nullptr) {
        error = std::string("no library to find ") + symbol + " in";
        return nullptr;
    }
    // Drops an error left by earlier loader calls, so that the one read below belongs to this
    // lookup.
    dlerror();
    void* address = dlsym(library, symbol);
    if (address == nullptr) {
        const char* why = dlerror();
        error = why != nullptr ? why : std::string(symbol) + " is null";
    }
    return address;
}

}  // namespace mw
