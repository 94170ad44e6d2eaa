#pragma once
// The text form of a whole run's input: the keys in the order they are pressed and the time of day
// the game reads. The headless runner plays it; the soak and the script maker write it.
//
// One item a line; blank lines and lines starting with # are ignored.
//
//   13                  a character key by its byte, 0 to 255 (13 is Enter, 3 is Ctrl+C)
//   type normal         one character key for each byte after "type " (the rest of the line)
//   Up  Ctrl+Left  F5   a key that is no character by its name, as the replay file names it
//   Shift+F3  Alt+x     (console/key_names.hpp): Up Down Left Right Home End PageUp PageDown Insert
//   Shift+Tab  Break    Delete Ctrl+Left Ctrl+Right Ctrl+Home Ctrl+End Ctrl+PageUp Ctrl+PageDown
//                       Shift+Tab Break Unknown, F1 to F12 and Shift+, Ctrl+ and Alt+ with them,
//                       Alt+ with a letter or digit
//   pause               the keys after this line arrive only after the next pause: a discard of the
//                       keys typed ahead (the break's) stops at the first of them
//   clock 12:34:56.78   the time of day from here on: from the start when it comes before the first
//                       key, otherwise from the moment the key before it has been taken
//   step 7              after each key is taken the clock moves on by this many hundredths (0, the
//                       start, keeps it fixed); applies to the keys after this line
//
// Without a clock line the time of day is 12:34:56.78, the rig's fixed clock.
#include "console/devices.hpp"
#include "console/key.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellix::test {

struct ScriptKey {
    Key key;
    bool afterPause = false;
    std::optional<TimeOfDay> clockAfter; // the time of day set once this key has been taken
    std::optional<int> stepAfter;        // the clock's step from this key on
};

struct KeyScript {
    TimeOfDay start{12, 34, 56, 78};
    int step = 0;
    std::vector<ScriptKey> keys;
};

struct ScriptError {
    std::size_t line = 0; // counted from 1
    std::string message;
};

// Reads the whole text; the first line that is not understood is the error.
std::optional<KeyScript> readKeyScript(std::string_view text, ScriptError& error);

// The line of one key, as readKeyScript reads it back.
std::string keyLine(Key key);
// The clock line of a time of day.
std::string clockLine(TimeOfDay time);

// The time of day `hundredths` later, wrapping at midnight.
TimeOfDay advancedBy(TimeOfDay time, int hundredths);

} // namespace quellix::test
