// The keys the page leaves to the browser before its module has loaded, as the key decoding
// decides them (web/kept_keys.hpp).
#include "web/kept_keys.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>

namespace quellix {
namespace {

bool kept(std::string_view key) {
    const std::vector<std::string_view> keys = keysKeptBeforeLoad();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

TEST(KeptKeys, TheBrowsersAndInputMethodsKeysAreKeptAndTheGamesAreNot) {
    struct Row {
        std::string_view key;
        bool kept;
    };
    // clang-format off
    const Row rows[] = {
        // Modifiers, locks and the browser's own keys.
        {"Shift", true}, {"Control", true}, {"Alt", true}, {"AltGraph", true}, {"Meta", true},
        {"CapsLock", true}, {"NumLock", true}, {"F11", true}, {"F12", true}, {"ContextMenu", true},
        {"AudioVolumeUp", true}, {"BrowserBack", true}, {"MediaPlayPause", true}, {"OS", true},
        // Keys whose character comes later, as text.
        {"Dead", true}, {"Process", true}, {"Unidentified", true},
        // The game's keys, and keys it answers with the bell.
        {"Enter", false}, {"Tab", false}, {"Backspace", false}, {"Escape", false}, {"F1", false},
        {"F10", false}, {"F13", false}, {"Pause", false}, {"ArrowLeft", false}, {"Home", false},
        {"Insert", false}, {"Delete", false}, {"Clear", false},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_TRUE(std::find(browserKeyValues().begin(), browserKeyValues().end(), row.key) !=
                    browserKeyValues().end());
        EXPECT_EQ(kept(row.key), row.kept);
    }
}

TEST(KeptKeys, EachKeyValueIsListedOnceAndIsAWordThePageCanWriteUnquoted) {
    std::set<std::string_view> seen;
    for (const std::string_view key : browserKeyValues()) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(seen.insert(key).second) << "listed twice";
        EXPECT_GT(key.size(), 1u);
        EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        }));
    }
}

} // namespace
} // namespace quellix
