// The terminal's key decoder on any codes the terminal library could hand it, with the gaps between
// keys typed apart and the lags of a slow line. What it promises:
//   - every input is decoded in bounded steps: each key takes at least one code, and no code is read
//     more than three times;
//   - a code that does not belong to a key is given back, and only the code read last;
//   - every key has a name that reads back as that key (console/key_names);
//   - a complete sequence that a key sends is that key, never typed as characters, and ends where
//     it ends: what comes at once after it decodes as it would alone; a complete mouse report or
//     terminal string gives no key at all, and what comes after it decodes as it would alone;
//   - without UTF-8, no character beyond ASCII comes out.
//
// The input: its first byte picks one of the known sequences, which is put before the rest. In the
// rest, 0xFE starts an escape: the byte after it is a gap (0), a lag (1), the byte 0xFE itself
// (0xFE), or otherwise the key code 256 + that byte, which takes in the library's fixed key codes.
#include "console/key_names.hpp"
#include "fuzz/property_check.hpp"
#include "platform/key_decoder.hpp"

#include <curses.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quellix;
using namespace quellix::fuzz;

constexpr int Gap = -100; // nothing waiting here: the codes after it come later
constexpr int Lag = -101; // a pause within a key, shorter than the escape delay
constexpr std::uint8_t escapeByte = 0xFE;

class FuzzCodes final : public KeyCodeSource {
public:
    explicit FuzzCodes(const std::vector<int>& codes) : codes_(codes) {}

    // The first code of the next key, waiting through any gap.
    std::optional<int> nextKeyStart() {
        while (at_ < codes_.size() && codes_[at_] < 0) ++at_;
        return take();
    }
    std::optional<int> nextIfWaiting() override { return take(); }
    std::optional<int> nextOfKey() override {
        while (at_ < codes_.size() && codes_[at_] == Lag) ++at_;
        return take();
    }
    void giveBack(int code) override {
        require(lastRead_ && *lastRead_ == code && !givenBack_, "only the code read last is given back",
                [&] { return "code " + std::to_string(code) + " at " + std::to_string(at_); });
        givenBack_ = true;
        --at_;
    }
    std::size_t reads() const { return reads_; }

private:
    std::optional<int> take() {
        if (at_ >= codes_.size() || codes_[at_] < 0) return std::nullopt;
        ++reads_;
        givenBack_ = false;
        lastRead_ = codes_[at_++];
        return lastRead_;
    }

    const std::vector<int>& codes_;
    std::size_t at_ = 0;
    std::size_t reads_ = 0;
    std::optional<int> lastRead_;
    bool givenBack_ = false;
};

// Codes as a terminal's description could name them, looked up at start.
const std::vector<ExtendedKeyCode> extendedCodes{{511, Key::named(KeyName::CtrlLeft)},
                                                 {509, Key::named(KeyName::ShiftFunction, 3)}};

std::string shown(const std::vector<int>& codes) {
    std::string text;
    for (const int code : codes) text += std::to_string(code) + " ";
    return text;
}

std::vector<Key> decodeAll(const std::vector<int>& codes, TextEncoding encoding) {
    // xterm's description names the start of an SGR report (kmous), handed over as KEY_MOUSE.
    const KeyDecoder decoder(extendedCodes, encoding, "\033[<");
    FuzzCodes source(codes);
    std::vector<Key> keys;
    std::size_t present = 0;
    for (const int code : codes) present += code >= 0 ? 1 : 0;
    while (const std::optional<int> first = source.nextKeyStart()) {
        const std::optional<Key> decoded = decoder.decode(*first, source);
        if (!decoded) continue;
        keys.push_back(*decoded);
        require(keys.size() <= present, "each key takes at least one code", [&] { return shown(codes); });
        const Key key = keys.back();
        require(keyFromName(keyName(key)) == key, "every key has a name that reads back",
                [&] { return keyName(key) + " from " + shown(codes); });
    }
    require(source.reads() <= 3 * present, "no code is read more than three times", [&] { return shown(codes); });
    return keys;
}

// A sequence and its key; none for what is no key (a mouse report, a terminal's string).
struct KnownSequence {
    std::string_view bytes;
    std::optional<Key> key;
};

std::vector<KnownSequence> knownSequences() {
    std::vector<KnownSequence> known;
    for (const KeySequence& sequence : xtermKeySequences) known.push_back({sequence.bytes, sequence.key});
    const KnownSequence others[] = {
        {"\033[1;2P", Key::named(KeyName::ShiftFunction, 1)},
        {"\033O2P", Key::named(KeyName::ShiftFunction, 1)},
        {"\033[15;3~", Key::named(KeyName::AltFunction, 5)},
        {"\033[25~", Key::named(KeyName::ShiftFunction, 3)},
        {"\033[3$", Key::named(KeyName::Unknown)},
        {"\033[23$", Key::named(KeyName::Unknown)},
        {"\033[5^", Key::named(KeyName::CtrlPageUp)},
        {"\033[3@", Key::named(KeyName::Unknown)},
        {"\033Oc", Key::named(KeyName::CtrlRight)},
        {"\033[a", Key::named(KeyName::Unknown)},
        {"\033[[A", Key::named(KeyName::Function, 1)},
        {"\033Op", Key::named(KeyName::Insert)},
        {"\033[M !!", std::nullopt},
        {"\033[M\xC8\xE0\xFF", std::nullopt},
        {"\033[M \xC3\xA0!", std::nullopt},
        {"\033[<0;10;20M", std::nullopt},
        {"\033[<3;10;20m", std::nullopt},
        {"\033[32;10;20M", std::nullopt},
        {"\033]0;title\a", std::nullopt},
        {"\033]11;rgb:0000/0000/0000\033\\", std::nullopt},
        {"\033P1$r0m\033\\", std::nullopt},
        {"\033_Ga=q;\033\\", std::nullopt},
        {"\033^x\x18", std::nullopt},
        {"\033Xy\x1a", std::nullopt},
        {"\033[99~", Key::named(KeyName::Unknown)},
        {"\033a", Key::named(KeyName::Alt, 'a')},
        {"\033\033[1;5D", Key::named(KeyName::Unknown)},
    };
    known.insert(known.end(), std::begin(others), std::end(others));
    return known;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<KnownSequence> known = knownSequences();
    if (size == 0) return 0;
    const KnownSequence& sequence = known[data[0] % known.size()];

    std::vector<int> rest;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] != escapeByte) {
            rest.push_back(data[i]);
        } else if (i + 1 < size) {
            const std::uint8_t code = data[++i];
            rest.push_back(code == 0 ? Gap : code == 1 ? Lag : code == escapeByte ? code : 256 + code);
        }
    }

    const std::vector<Key> alone = decodeAll(rest, TextEncoding::Utf8);
    std::vector<int> codes;
    for (const char c : sequence.bytes) codes.push_back(static_cast<unsigned char>(c));
    codes.insert(codes.end(), rest.begin(), rest.end());
    const std::vector<Key> keys = decodeAll(codes, TextEncoding::Utf8);

    // rxvt's Shift forms end with $, where a y after it at once still belongs to the sequence.
    std::size_t firstCode = 0;
    while (firstCode < rest.size() && rest[firstCode] == Lag) ++firstCode;
    const bool dollarThenY = sequence.bytes.back() == '$' && firstCode < rest.size() && rest[firstCode] == 'y';
    if (!dollarThenY && sequence.key) {
        require(!keys.empty() && keys.front() == *sequence.key, "a complete sequence is its key", [&] {
            return visible(sequence.bytes) + " gave " + (keys.empty() ? "nothing" : keyName(keys.front()));
        });
        require(std::vector<Key>(keys.begin() + 1, keys.end()) == alone,
                "what comes at once after a complete sequence decodes as it would alone",
                [&] { return visible(sequence.bytes) + " then " + shown(rest); });
    } else if (!sequence.key) {
        require(keys == alone,
                "a mouse report or a terminal's string gives no key, and what follows it decodes as it would alone",
                [&] { return visible(sequence.bytes) + " then " + shown(rest); });
    }

    for (const Key key : decodeAll(codes, TextEncoding::Ascii)) {
        require(key.name != KeyName::Character || key.byte < 0x80, "without UTF-8 no character beyond ASCII",
                [&] { return shown(codes); });
    }
    return 0;
}
