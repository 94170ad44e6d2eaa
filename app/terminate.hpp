#pragma once
// What the program does when an exception escapes where none may (a noexcept function, a destructor
// while another unwinds): one line on the standard error, then abort, whose signal the terminal's
// rescue catches. Installed by main; in the build that links the C++ runtime in it also stands in
// for the runtime's own verbose handler, which would bring the demangler along (app/CMakeLists.txt).
extern "C" [[noreturn]] void quellix_terminate() noexcept;
