// Wallet: the player's stars, coins and booster counts (hint, undo), and the store keys they are
// kept under. It is plain code over the preference store: no scene, no labels (whoever shows a
// count redraws it after a change). Every change is clamped to the stored limits (store/StoredLimits.h)
// and written at once; the writes of one player action are grouped into one store transaction by a
// Change (or Apply), so that they reach the store together or not at all.
#pragma once

#include "platform/prefs/PrefStore.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace mw {

class Wallet {
public:
    struct Counts {
        int stars = 0;
        int coins = 0;
        int hints = 5;
        int undos = 5;
    };

    // One player action's writes, from here to Commit, in one PrefStore::Transaction. A Change made
    // inside another (or inside the caller's own transaction) is a savepoint of the outer one: only
    // the outermost commit makes the writes durable. Left without Commit, its writes are undone in
    // the store (the counts in memory stay as they were changed).
    class Change {
    public:
        explicit Change(Wallet& wallet);
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;
        // True when the writes were committed (released into the outer scope when nested); true as
        // well without a store, where there is nothing to write.
        bool Commit();

    private:
        std::optional<PrefStore::Transaction> transaction_;
    };

    // Where the store is found at each write: the scene may be given its store after the wallet
    // was made. A null store keeps the counts in memory only.
    explicit Wallet(std::function<PrefStore*()> store) : store_(std::move(store)) {}
    explicit Wallet(PrefStore* store = nullptr) : store_([store] { return store; }) {}

    // Reads the counts back from the store, each clamped to 0 ... kMaxCount. A missing star, hint or
    // undo key reads as its key's default; missing coins keep the coins the wallet holds.
    void Load();
    // Puts counts in place as they are, storing nothing.
    void Reset(const Counts& counts) { counts_ = counts; }

    const Counts& counts() const { return counts_; }
    int stars() const { return counts_.stars; }
    int coins() const { return counts_.coins; }
    int hints() const { return counts_.hints; }
    int undos() const { return counts_.undos; }

    // Each of these stores the count it changes at once.
    void AddStars(std::int64_t stars);
    // False, and nothing paid, with fewer stars than `price`.
    bool PayStars(int price);
    // Adds (negative: pays) coins.
    void AddCoins(std::int64_t coins);
    // One booster used; false, and nothing stored, when none is left.
    bool UseHint();
    bool UseUndo();
    void RefillHints(int count);
    void RefillUndos(int count);

    // Runs `action(*this)` as one Change; false when its writes could not be committed together.
    template <typename Action>
    bool Apply(Action&& action) {
        Change change(*this);
        action(*this);
        return change.Commit();
    }

private:
    PrefStore* store() const { return store_ ? store_() : nullptr; }

    std::function<PrefStore*()> store_;
    Counts counts_;
};

}  // namespace mw
