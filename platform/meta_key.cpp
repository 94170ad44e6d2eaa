#include "platform/meta_key.hpp"

#include "platform/terminfo.hpp"

namespace quellix {

TerminalModeChange escapePrefixedMeta() {
    if (terminfo::sequence("smm") != "\033[?1034h") return {};
    // CSI ? Pm s and CSI ? Pm r save and restore private modes (XTSAVE, XTRESTORE).
    return {"\033[?1036s\033[?1036h", "\033[?1036r"};
}

} // namespace quellix
