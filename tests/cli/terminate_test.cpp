// The program's last words when an exception escapes: one line on the standard error, then abort.
#include "app/terminate.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <stdexcept>

namespace {

// Ends the process the way an escaped exception does: std::terminate while the exception is current.
[[noreturn]] void escapeWith(void (*thrower)()) {
    std::set_terminate(quellix_terminate);
    try {
        thrower();
    } catch (...) {
        std::terminate();
    }
    std::terminate();
}

TEST(Terminate, NamesTheEscapedExceptionInOneLineAndAborts) {
    struct Case {
        const char* label;
        void (*thrower)();
        const char* line;
    };
    const Case cases[] = {
        {"a standard exception", [] { throw std::runtime_error("the slot is gone"); },
         "^quellix: internal error: uncaught exception: the slot is gone\n$"},
        {"something else", [] { throw 42; }, "^quellix: internal error: uncaught exception\n$"},
        {"no exception", nullptr, "^quellix: internal error: terminated\n$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.thrower != nullptr) {
            EXPECT_EXIT(escapeWith(c.thrower), testing::KilledBySignal(SIGABRT), c.line);
        } else {
            EXPECT_EXIT((std::set_terminate(quellix_terminate), std::terminate()), testing::KilledBySignal(SIGABRT),
                        c.line);
        }
    }
}

} // namespace
