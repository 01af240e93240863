// Wallet: the counts, their keys and the grouping of an action's writes.
#include "play/Wallet.h"

#include "store/StoreKeys.h"
#include "store/StoredLimits.h"

namespace mw {

Wallet::Change::Change(Wallet& wallet) {
    if (PrefStore* prefs = wallet.store(); prefs != nullptr) transaction_.emplace(*prefs);
}

bool Wallet::Change::Commit() { return !transaction_ || transaction_->Commit(); }

void Wallet::Load() {
    const PrefStore* prefs = store();
    if (prefs == nullptr) return;
    counts_.hints = ClampStored(keys::CountHint.Get(*prefs), 0, kMaxCount);
    counts_.undos = ClampStored(keys::CountUndo.Get(*prefs), 0, kMaxCount);
    counts_.stars = ClampStored(keys::TotalStar.Get(*prefs), 0, kMaxCount);
    counts_.coins = ClampStored(prefs->GetInt(keys::Coin.name, counts_.coins), 0, kMaxCount);
}

void Wallet::AddStars(std::int64_t stars) {
    counts_.stars = AddToCount(counts_.stars, stars);
    if (PrefStore* prefs = store(); prefs != nullptr) keys::TotalStar.Set(*prefs, counts_.stars);
}

bool Wallet::PayStars(int price) {
    if (counts_.stars < price) return false;
    AddStars(-static_cast<std::int64_t>(price));
    return true;
}

void Wallet::AddCoins(std::int64_t coins) {
    counts_.coins = AddToCount(counts_.coins, coins);
    if (PrefStore* prefs = store(); prefs != nullptr) keys::Coin.Set(*prefs, counts_.coins);
}

bool Wallet::UseHint() {
    if (counts_.hints <= 0) return false;
    --counts_.hints;
    if (PrefStore* prefs = store(); prefs != nullptr) keys::CountHint.Set(*prefs, counts_.hints);
    return true;
}

bool Wallet::UseUndo() {
    if (counts_.undos <= 0) return false;
    --counts_.undos;
    if (PrefStore* prefs = store(); prefs != nullptr) keys::CountUndo.Set(*prefs, counts_.undos);
    return true;
}

void Wallet::RefillHints(int count) {
    counts_.hints = ClampStored(count, 0, kMaxCount);
    if (PrefStore* prefs = store(); prefs != nullptr) keys::CountHint.Set(*prefs, counts_.hints);
}

void Wallet::RefillUndos(int count) {
    counts_.undos = ClampStored(count, 0, kMaxCount);
    if (PrefStore* prefs = store(); prefs != nullptr) keys::CountUndo.Set(*prefs, counts_.undos);
}

}  // namespace mw
