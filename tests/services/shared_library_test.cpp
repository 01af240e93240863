// The optional libraries are opened at their first use, and a missing one is a reason, not a crash.
#include "platform/audio/Mixer.h"
#include "platform/services/HttpFetch.h"
#include "platform/services/SharedLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace mw {
namespace {

// Asks the dynamic loader which optional libraries are in the process, before and after the calls
// that need them. RTLD_NOLOAD finds a library only if it is already loaded, and dlclose gives back
// the reference that took. The state at start is kept in constants because a library stays loaded
// once a test has used it, whatever order the tests run in.
bool Loaded(const char* name) {
    void* lib = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
    if (lib != nullptr) dlclose(lib);
    return lib != nullptr;
}

// Taken before any test runs: what the program loaded at its start.
const bool curlAtStart = Loaded("libcurl.so.4");
const bool notifyAtStart = Loaded("libnotify.so.4") || Loaded("libgio-2.0.so.0");
const bool soundAtStart = Loaded("libSDL2_mixer-2.0.so.0");

TEST(SharedLibrary, TheTransferAndNotificationLibrariesAreNotLoadedAtStartButAtFirstUse) {
    EXPECT_FALSE(curlAtStart);
    EXPECT_FALSE(notifyAtStart);
    EXPECT_TRUE(HttpSupports(false));
    EXPECT_TRUE(Loaded("libcurl.so.4"));
}

TEST(SharedLibrary, TheSoundLibraryIsLoadedWhenTheDeviceIsOpened) {
    EXPECT_FALSE(soundAtStart);
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // A copy, since setenv may invalidate the pointer from getenv.
    const std::string kept = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "marlowin-no-such-driver", 1);
    std::string error;
    // The unknown driver makes opening fail after the library is loaded, so the last check holds
    // without a sound device.
    EXPECT_EQ(OpenSdlMixer(error), nullptr) << "no such driver, no device";
    EXPECT_FALSE(error.empty());
    if (old) ::setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(Loaded("libSDL2_mixer-2.0.so.0"));
}

TEST(SharedLibrary, OpensTheFirstThatLoadsAndNamesWhatIsMissing) {
    std::string error;
    EXPECT_EQ(OpenSharedLibrary({"libmarlowin-none.so.0", "libmarlowin-other.so.9"}, error), nullptr);
    EXPECT_NE(error.find("libmarlowin-none.so.0"), std::string::npos) << error;
    EXPECT_NE(error.find("libmarlowin-other.so.9"), std::string::npos) << error;

    // Success on the second name also clears the error text left by the call before.
    void* libc = OpenSharedLibrary({"libmarlowin-none.so.0", "libc.so.6"}, error);
    ASSERT_NE(libc, nullptr) << error;
    EXPECT_TRUE(error.empty()) << error;

    decltype(&std::strlen) length = nullptr;
    ASSERT_TRUE(BindSharedSymbol(libc, length, "strlen", error)) << error;
    EXPECT_EQ(length("four"), 4u);

    EXPECT_FALSE(BindSharedSymbol(libc, length, "marlowin_no_such_call", error));
    // It pointed at strlen until now, so a failed bind must reset it.
    EXPECT_EQ(length, nullptr);
    EXPECT_NE(error.find("marlowin_no_such_call"), std::string::npos) << error;
    // glibc's dlsym takes a null handle as the default search and would find strlen, so null has
    // to be refused before that.
    EXPECT_FALSE(BindSharedSymbol(nullptr, length, "strlen", error));
}

}  // namespace
}  // namespace mw
