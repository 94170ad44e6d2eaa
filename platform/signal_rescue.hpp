#pragma once
// The ways out that end the process at once: every signal whose own action ends the process and
// that can be caught (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, SIGXFSZ, the real-time
// signals and the like) and the crash signals. The handler writes the terminal's reset (attributes
// off, cursor shown, keypad mode off, the normal screen back), puts back the settings the shell had,
// and lets the signal end the process as it would have, so that the shell sees 128 + its number
// (SIGQUIT, SIGXCPU and SIGXFSZ without their core file: only a crash leaves one). SIGTSTP and
// SIGWINCH stay with the terminal library, which suspends, resumes and resizes properly.
#include <string>
#include <termios.h>

namespace quellix {

class SignalRescue {
public:
    // Installs the handlers; a termination signal inherited ignored stays ignored.
    SignalRescue(const termios& shellSettings, const std::string& resetSequence);
    ~SignalRescue(); // the previous handlers again
    SignalRescue(const SignalRescue&) = delete;
    SignalRescue& operator=(const SignalRescue&) = delete;
};

} // namespace quellix
