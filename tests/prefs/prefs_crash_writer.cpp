// Writes ever-increasing values into a preference store until it is killed, reporting each value on
// file descriptor 3 right after its commit returned:
//   "c N"  the int "Counter" now holds N
//   "t N"  one transaction set "TxA" = N, "TxB" = "N", "TxC" = N.0 and "TxD" = [N, -N, N]
// It continues from whatever the store holds, so that runs killed one after another keep counting up.
#include "platform/core/Log.h"
#include "platform/prefs/PrefIntArray.h"
#include "platform/prefs/PrefStore.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

bool Report(char what, std::int32_t value) {
    // One write() per line: a pipe never splits writes this short.
    std::array<char, 32> line{};
    const int n = std::snprintf(line.data(), line.size(), "%c %d\n", what, value);
    return ::write(3, line.data(), static_cast<std::size_t>(n)) == n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prefs_crash_writer DATA_DIR\n");
        return 2;
    }
    mw::Log::SetLevel("off");
    auto store = mw::PrefStore::Open(argv[1]);
    if (!store->IsPersistent()) return 3;

    std::int32_t counter = store->GetInt("Counter");
    std::int32_t tx = store->GetInt("TxA");
    for (;;) {
        ++counter;
        if (!store->SetInt("Counter", counter)) return 4;
        if (!Report('c', counter)) return 5;

        ++tx;
        {
            mw::PrefStore::Transaction t(*store);
            const bool ok = store->SetInt("TxA", tx) && store->SetString("TxB", std::to_string(tx)) &&
                            store->SetFloat("TxC", static_cast<float>(tx)) &&
                            mw::PrefIntArray::SetIntArray(*store, "TxD", std::vector<std::int32_t>{tx, -tx, tx});
            if (!ok || !t.Commit()) return 4;
        }
        if (!Report('t', tx)) return 5;
    }
}
