// The preference store's format version (keys::StoreVersion) and the steps that bring a store
// written by an older build up to this build's format.
//
// A new store is stamped with this build's version before the game writes anything into it. A
// store of an older version is brought up at start by the steps from its version on, all in one
// transaction, the version written last: the store is either wholly at its old version (a kill or
// a failure part way; the steps run again at the next start) or wholly at the new one. A store of a
// newer build is left exactly as it is, never stamped down: the keys keep their names and kinds
// across builds (StoreKeys.h), so this build still plays on it.
#pragma once

#include <span>
#include <string>

namespace mw {

class PrefStore;

// This build's format. A new step goes at the end of the table in StoreMigration.cpp, and this
// becomes the version it leads to.
inline constexpr int kStoreVersion = 1;

// Takes a store of version `from` to `from + 1`. It runs inside the migration's transaction and
// writes through the keys:: entries like any other writer; returning false undoes every step.
struct StoreStep {
    int from;
    const char* what;  // for the log
    bool (*apply)(PrefStore& store);
};

// This build's steps, 0 -> 1 first.
std::span<const StoreStep> StoreSteps();

enum class StoreUpgrade {
    Stamped,     // a new store (nothing in it yet): the version written, no step run
    Current,     // already at the version: nothing written
    Migrated,    // the steps ran and the version was written, in one commit
    Newer,       // written by a newer build: left as it is
    Unreadable,  // the version key holds something no build writes (a hand edit): left as it is
    Failed,      // a step, the version's write or the commit failed: the store is as it was
};

struct StoreUpgradeResult {
    StoreUpgrade outcome = StoreUpgrade::Failed;
    int found = 0;    // the version the store had: 0 before the key (and when new), -1 when Unreadable
    int version = 0;  // the version it has now
};

// Brings `store` to version `target` through `steps` (the build's own, unless a test gives others).
// Each outcome but Current and Stamped is logged once.
StoreUpgradeResult UpgradeStore(PrefStore& store, std::span<const StoreStep> steps, int target);
StoreUpgradeResult UpgradeStore(PrefStore& store);

// For the start of the game: empty when it can play on the store, otherwise why not.
std::string UpgradeStoreAtStart(PrefStore& store);

}  // namespace mw
