#include "platform/extended_keys.hpp"

#include "platform/terminfo.hpp"

#include <curses.h>

#include <algorithm>
#include <array>
#include <string>

namespace quellix {
namespace {

// The code the library gives the key sent as `sequence`: positive when it knows the sequence,
// 0 when not, -1 when it is the beginning of a longer one.
int codeOfSequence(const char* sequence) { return key_defined(sequence); }

} // namespace

std::vector<ExtendedKeyCode> learnExtendedKeys() {
    // What each key of the description sends says which key it is, whatever the capability's name:
    // st names Ctrl+End `ked`, rxvt's kf13 is Shift+F3.
    std::vector<ExtendedKeyCode> learnt;
    for (const char* sequence : terminfo::keySequences()) {
        const int code = codeOfSequence(sequence);
        if (code <= 0) continue;
        const std::optional<Key> key = keyOfSequence(sequence);
        const bool known =
            std::any_of(learnt.begin(), learnt.end(), [&](const ExtendedKeyCode& entry) { return entry.code == code; });
        if (key && !known) learnt.push_back({code, *key});
    }

    int nextFreeCode = 0; // looked for only when a key needs one
    const auto codeFor = [&](Key key) {
        if (const std::optional<int> fixed = libraryCodeOf(key)) return *fixed;
        const auto found =
            std::find_if(learnt.begin(), learnt.end(), [&](const ExtendedKeyCode& entry) { return entry.key == key; });
        if (found != learnt.end()) return found->code;
        if (nextFreeCode == 0) nextFreeCode = terminfo::firstFreeKeyCode();
        learnt.push_back({nextFreeCode++, key});
        return learnt.back().code;
    };
    for (const KeySequence& sequence : xtermKeySequences) {
        const std::string bytes{sequence.bytes};
        if (codeOfSequence(bytes.c_str()) != 0) continue; // known already, or part of a longer one
        define_key(bytes.c_str(), codeFor(sequence.key));
    }
    return learnt;
}

} // namespace quellix
