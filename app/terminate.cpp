/*
 * Names the exception that ended the program, by rethrowing it, in one line on stderr, and then
 * aborts.
 */
#include "app/terminate.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>

extern "C" [[noreturn]] void quellix_terminate() noexcept {
    // Null when no exception is being handled, as when a joinable std::thread is destroyed.
    if (const std::exception_ptr escaped = std::current_exception()) {
        try {
            std::rethrow_exception(escaped);
        } catch (const std::exception& fault) {
            std::fprintf(stderr, "quellix: internal error: uncaught exception: %s\n", fault.what());
        } catch (...) {
            std::fputs("quellix: internal error: uncaught exception\n", stderr);
        }
    } else {
        std::fputs("quellix: internal error: terminated\n", stderr);
    }
    std::abort();
}
