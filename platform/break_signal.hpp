#pragma once
// What stands for Ctrl+Break. A terminal has no such key, and in raw mode Ctrl+C arrives as a byte,
// so SIGINT sent to the process (kill -INT) is the break. The handler only records: each signal
// leaves one byte in a pipe, so that a blocked key read wakes at once and a break that comes while
// the game is busy waits its turn like a key typed ahead.
namespace quellix {

class BreakSignal {
public:
    // Installs the handler, unless SIGINT was inherited ignored: then it stays ignored.
    BreakSignal();
    ~BreakSignal(); // the previous handler again
    BreakSignal(const BreakSignal&) = delete;
    BreakSignal& operator=(const BreakSignal&) = delete;

    // Becomes readable while a break is waiting.
    int wakeDescriptor() const noexcept { return readEnd_; }
    // Takes one waiting break; false when there is none.
    bool take() noexcept;
    // Throws away every waiting break.
    void discard() noexcept;

private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
    bool installed_ = false;
};

} // namespace quellix
