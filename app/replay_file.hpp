#pragma once
// Replay files on disk: a new file to record into, never one that exists, and the reading of one
// with the size limit.
#include "replay/recorder.hpp"

#include <stdexcept>
#include <string>

namespace quellix {

// A file that cannot be created or read; the message names it and says why.
struct ReplayFileFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ReplayFile final : public replay::ReplaySink {
public:
    // Creates the file; one that exists already is left alone (ReplayFileFault).
    explicit ReplayFile(const std::string& path);
    ~ReplayFile() override;
    ReplayFile(const ReplayFile&) = delete;
    ReplayFile& operator=(const ReplayFile&) = delete;

    // Whole lines, written at once. A failed write is remembered, not thrown: the game goes on.
    void write(std::string_view lines) override;
    // Empty while every write has worked; else what went wrong first.
    const std::string& fault() const noexcept { return fault_; }

private:
    std::string path_;
    int descriptor_ = -1;
    std::string fault_;
};

// The whole file, or as much of it as shows it is larger than a replay can be (the reader refuses
// it then). Throws ReplayFileFault.
std::string readReplayFile(const std::string& path);

} // namespace quellix
