// The store's format version: the stamp of a new store and the migration of an older one.
#include "store/StoreMigration.h"

#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "store/StoreKeys.h"

namespace mw {
namespace {

// Stores written before the version key existed already hold every key under the name and kind
// this build reads: the step changes nothing, and the migration only writes the version.
bool FromBeforeTheVersionKey(PrefStore&) { return true; }

constexpr StoreStep kSteps[] = {
    {0, "a store from before the format version: every key kept as it is", FromBeforeTheVersionKey},
};

std::string Where(const PrefStore& store) {
    return store.FilePath().empty() ? std::string("in memory") : store.FilePath().string();
}

const StoreStep* StepFrom(std::span<const StoreStep> steps, int version) {
    for (const StoreStep& s : steps)
        if (s.from == version) return &s;
    return nullptr;
}

}  // namespace

std::span<const StoreStep> StoreSteps() { return kSteps; }

StoreUpgradeResult UpgradeStore(PrefStore& store) { return UpgradeStore(store, StoreSteps(), kStoreVersion); }

StoreUpgradeResult UpgradeStore(PrefStore& store, std::span<const StoreStep> steps, int target) {
    StoreUpgradeResult r;
    const auto kind = store.KindOf(keys::StoreVersion.name);
    if (!kind) {
        // No version and nothing else: a store made just now. Its first value is the version, so
        // that no later start takes it for an older build's store.
        if (store.List().empty()) {
            if (!keys::StoreVersion.Set(store, target)) {
                Log::Errorf("Preference store {}: the format version of the new store could not be written",
                            Where(store));
                return r;
            }
            r.outcome = StoreUpgrade::Stamped;
            r.version = target;
            return r;
        }
        r.found = 0;  // values without a version: written before the key existed
    } else {
        r.found = *kind == PrefStore::Kind::Int ? keys::StoreVersion.Get(store) : -1;
        if (r.found < 0) {
            Log::Warningf("Preference store {}: the format version is not a version this game writes; the store "
                          "is left as it is",
                          Where(store));
            r.outcome = StoreUpgrade::Unreadable;
            r.version = r.found = -1;
            return r;
        }
    }
    r.version = r.found;
    if (r.found == target) {
        r.outcome = StoreUpgrade::Current;
        return r;
    }
    if (r.found > target) {
        // Never stamped down: the newer build would otherwise run its steps a second time.
        Log::Warningf("Preference store {} is of format version {}, newer than this build's {}; it is left as it is",
                      Where(store), r.found, target);
        r.outcome = StoreUpgrade::Newer;
        return r;
    }

    // From here on every return before the commit leaves the transaction to roll back.
    const auto fail = [&](const std::string& why) {
        Log::Errorf("Preference store {}: the migration from format version {} to {} failed ({}); the store is left "
                    "at version {} and the migration runs again at the next start",
                    Where(store), r.found, target, why, r.found);
        r.outcome = StoreUpgrade::Failed;
        return r;
    };
    if (!store.IsWritable()) return fail("the store cannot be written");
    PrefStore::Transaction transaction(store);
    // Without a transaction the steps would commit one by one: a kill between them would leave a
    // store half migrated under its old version.
    if (!transaction.Active()) return fail("no transaction could be begun");
    for (int v = r.found; v < target; ++v) {
        const StoreStep* step = StepFrom(steps, v);
        if (step == nullptr) return fail("no step from version " + std::to_string(v));
        if (!step->apply(store)) return fail("the step from version " + std::to_string(v) + ", " + step->what);
    }
    if (!keys::StoreVersion.Set(store, target)) return fail("the version could not be written");
    if (!transaction.Commit()) return fail("the commit was refused");
    Log::Infof("Preference store {}: format version {} -> {}", Where(store), r.found, target);
    r.outcome = StoreUpgrade::Migrated;
    r.version = target;
    return r;
}

std::string UpgradeStoreAtStart(PrefStore& store) {
    if (UpgradeStore(store).outcome != StoreUpgrade::Failed) return {};
    return "the preference store " + Where(store) + " could not be brought to format version " +
           std::to_string(kStoreVersion) + "; the game does not play on a store it cannot keep (see the log)";
}

}  // namespace mw
