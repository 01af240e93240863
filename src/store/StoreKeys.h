// Every key the game keeps in the preference store, in one table: its name, its kind, the value a
// missing key reads as, and who writes it. Code reads and writes the store through these entries,
// never through a literal, so that a key's default lives in one place and a search for an entry
// finds every reader and writer. The names and kinds are the stored format: never change them.
#pragma once

#include "platform/prefs/PrefIntArray.h"
#include "platform/prefs/PrefStore.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mw::keys {

enum class Kind { Int, Float, Text, IntList };

struct IntKey {
    const char* name;
    int fallback;
    const char* writer;
    int Get(const PrefStore& store) const { return store.GetInt(name, fallback); }
    bool Set(PrefStore& store, int value) const { return store.SetInt(name, value); }
};

struct FloatKey {
    const char* name;
    float fallback;
    const char* writer;
    float Get(const PrefStore& store) const { return store.GetFloat(name, fallback); }
    void Set(PrefStore& store, float value) const { store.SetFloat(name, value); }
};

struct TextKey {
    const char* name;
    const char* writer;
    std::string Get(const PrefStore& store) const { return store.GetString(name); }
    void Set(PrefStore& store, const std::string& value) const { store.SetString(name, value); }
};

// A list of ints, stored as one text (PrefIntArray).
struct IntListKey {
    const char* name;
    const char* writer;
    std::vector<std::int32_t> Get(const PrefStore& store) const { return PrefIntArray::GetIntArray(store, name); }
    bool Set(PrefStore& store, std::span<const std::int32_t> values) const {
        return PrefIntArray::SetIntArray(store, name, values);
    }
};

// Progress between levels.
inline constexpr IntKey CurrentLevel{"CurrentLevel", 1, "LevelController: a new level, a win (the next one), a replay of the won level"};
inline constexpr IntKey Tutorial{"Tutorial", 0, "LevelController: 1 once the tutorial is over"};
inline constexpr IntKey TotalStar{"TotalStar", 0, "Wallet (play): every triple, a win; the paid continue"};
inline constexpr IntKey Coin{"Coin", 0, "Wallet (play): a win's coins, a challenge's reward, the shop"};
inline constexpr IntKey CountHint{"CountHint", 5, "Wallet (play): the hint booster, a hint refill"};
inline constexpr IntKey CountUndo{"CountUndo", 5, "Wallet (play): the undo booster, an undo refill"};
inline constexpr IntKey Review{"Review", 0, "PopupComplete: 1 once the rating step was offered"};
inline constexpr IntListKey CompleteLevel{"CompleteLevel", "Data: a level won the first time"};
inline constexpr IntListKey UnlockedLevels{"UnlockedLevels", "Data: a level unlocked"};
inline constexpr IntKey FirstTimeLevel{"FirstTimeLevel", 0, "Data: 1 with the first unlocked-level list"};
inline constexpr IntKey MaxLevel{"MaxLevel", 0, "nobody in the game: set from outside, unlocks levels on a first launch"};
inline constexpr IntListKey LevelHavePuzzle{"LevelHavePuzzle", "Data: the levels that carry a puzzle fragment"};
inline constexpr IntKey FirstTime{"FirstTime", 0, "Data: 1 with the first puzzle-level list"};
// "PuzzleData0", "PuzzleData1", ...: one text per puzzle, written by Data (PuzzleKey).
inline constexpr std::string_view PuzzleDataPrefix{"PuzzleData"};
inline std::string PuzzleData(int puzzle) { return std::string(PuzzleDataPrefix) + std::to_string(puzzle); }

// Skins and challenges.
inline constexpr IntKey SelectedSkin{"SelectedSkin", 0, "PlayerSkins (play): the skin chosen"};
inline constexpr IntListKey UnlockedSkins{"UnlockedSkins", "PlayerSkins (play): a skin unlocked (duplicates kept)"};
inline constexpr IntListKey CustomColorIds{"CustomColorIds", "PlayerSkins (play): a skin's colour chosen"};
inline constexpr IntListKey ChallengeClaimed{"ChallengeClaimed", "GameController: a challenge's reward paid"};
inline constexpr IntKey FeatureBtn0{"FeatureBtn0", 0, "FeatureButtons (play): 1 once the skin button was pressed (it stops wobbling)"};
inline constexpr IntKey FeatureBtn2{"FeatureBtn2", 0, "FeatureButtons (play): 1 once the challenge button was pressed"};
inline constexpr IntKey FirstUnlockSkin{"FirstUnlockSkin", 0, "PopupCubeSkin: 1 once the shop has unlocked a skin"};

// The level in progress: one snapshot, written in one transaction by LevelController.
inline constexpr IntKey CachedLevel{"CachedLevel", -1, "LevelController: the snapshot's level, -1 once dropped"};
inline constexpr TextKey CachedLevelData{"CachedLevelData", "LevelController: the grid, x|y|height|cells"};
inline constexpr TextKey CachedLevelSelect{"CachedLevelSelect", "LevelController: the tray, id|value|slot;..."};
inline constexpr IntKey MaxTime{"MaxTime", 0, "LevelController: the snapshot's seconds allowed"};
inline constexpr FloatKey TimeGame{"TimeGame", 0.0f, "LevelController: the snapshot's seconds used"};
inline constexpr IntKey Combo{"Combo", 0, "LevelController: the snapshot's combo"};
inline constexpr FloatKey TimeCombo{"TimeCombo", 0.0f, "LevelController: the snapshot's combo time"};
inline constexpr FloatKey TimeComboMax{"TimeComboMax", 0.0f, "LevelController: the snapshot's combo window"};

// Settings.
inline constexpr IntKey Sound{"Sound", 1, "SettingController: the sound switch"};
inline constexpr IntKey Music{"Music", 1, "SettingController: the music switch"};
inline constexpr IntKey Vibration{"Vibration", 1, "SettingController: the vibration switch"};
inline constexpr IntKey Relaxed{"Relaxed", 0, "SettingController: 1 while timed levels run no clock"};
inline constexpr IntKey PictureAssist{"PictureAssist", 0, "SettingController: 1 while every picture shows its mark"};
inline constexpr IntKey LessMotion{"LessMotion", 0, "SettingController: 1 while decorations stand still"};
// The language the player chose ("fr", "pt_BR"); empty or absent: the system's language.
inline constexpr TextKey Language{"Language", "SettingController: the language chosen in the settings"};

// Advertisements.
inline constexpr IntKey RemoveAds{"RemoveAds", 0, "PluginController: 1 once advertisements are removed"};
inline constexpr IntKey TimeWatchAds{"time_watchads", 45, "RemoteConfigLoader: the interval from the remote configuration"};

// The store's format: the version of StoreMigration.h it was last brought to. A store from before
// the key reads as 0.
inline constexpr IntKey StoreVersion{"StoreVersion", 0, "StoreMigration: first in a new store, last in a migration"};

// Every key by name and kind, for the tools that show the store.
struct Entry {
    std::string_view name;
    Kind kind;
};
inline constexpr std::array kAll{
    Entry{CurrentLevel.name, Kind::Int},      Entry{Tutorial.name, Kind::Int},
    Entry{TotalStar.name, Kind::Int},         Entry{Coin.name, Kind::Int},
    Entry{CountHint.name, Kind::Int},         Entry{CountUndo.name, Kind::Int},
    Entry{Review.name, Kind::Int},            Entry{CompleteLevel.name, Kind::IntList},
    Entry{UnlockedLevels.name, Kind::IntList}, Entry{FirstTimeLevel.name, Kind::Int},
    Entry{MaxLevel.name, Kind::Int},          Entry{LevelHavePuzzle.name, Kind::IntList},
    Entry{FirstTime.name, Kind::Int},         Entry{SelectedSkin.name, Kind::Int},
    Entry{UnlockedSkins.name, Kind::IntList}, Entry{CustomColorIds.name, Kind::IntList},
    Entry{ChallengeClaimed.name, Kind::IntList}, Entry{FeatureBtn0.name, Kind::Int},
    Entry{FeatureBtn2.name, Kind::Int},       Entry{FirstUnlockSkin.name, Kind::Int},
    Entry{CachedLevel.name, Kind::Int},
    Entry{CachedLevelData.name, Kind::Text},  Entry{CachedLevelSelect.name, Kind::Text},
    Entry{MaxTime.name, Kind::Int},           Entry{TimeGame.name, Kind::Float},
    Entry{Combo.name, Kind::Int},             Entry{TimeCombo.name, Kind::Float},
    Entry{TimeComboMax.name, Kind::Float},    Entry{Sound.name, Kind::Int},
    Entry{Music.name, Kind::Int},             Entry{Vibration.name, Kind::Int},
    Entry{RemoveAds.name, Kind::Int},         Entry{TimeWatchAds.name, Kind::Int},
    Entry{Relaxed.name, Kind::Int},           Entry{PictureAssist.name, Kind::Int},
    Entry{LessMotion.name, Kind::Int},        Entry{StoreVersion.name, Kind::Int},
    Entry{Language.name, Kind::Text},
};

}  // namespace mw::keys
