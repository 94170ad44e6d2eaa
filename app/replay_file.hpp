#pragma once
// Replay files on disk: a new file to record into, never one that exists; an unfinished one to go on
// recording into, appended to; and the reading of one with the size limit.
#include "replay/recorder.hpp"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace quellix {

// A file that cannot be created, read or written; the message names it and says why.
struct ReplayFileFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ReplayFile final : public replay::ReplaySink {
public:
    // Durable: each write is on the disk when it returns (fdatasync), so that it outlives a power
    // cut as well as the process. Else it is with the kernel, which outlives the process.
    enum class Sync { Durable, KernelOnly };

    // Creates the file; one that exists already is left alone (ReplayFileFault). The file is locked
    // (flock) while it is open, so that --continue leaves a game being recorded alone.
    explicit ReplayFile(const std::string& path, Sync sync = Sync::Durable);

    // Opens an existing file to append to, locked: refused (ReplayFileFault) when it is not there,
    // when another game holds it, or when it is no longer `expectedSize` bytes long (it changed after
    // it was read). Nothing is written or cut until cutTo or write.
    struct Append {
        std::size_t expectedSize = 0;
    };
    ReplayFile(const std::string& path, Append append, Sync sync = Sync::Durable);

    ~ReplayFile() override;
    ReplayFile(const ReplayFile&) = delete;
    ReplayFile& operator=(const ReplayFile&) = delete;

    // Cuts the file to its first `bytes` bytes (what is after them: a line cut off, an end cut short).
    // A failure is remembered as a write's is.
    void cutTo(std::size_t bytes);

    // Whole lines, written at once. A failed write is remembered, not thrown.
    void write(std::string_view lines) override;
    // False once a write has failed; else makes sure of room on the disk for the next key's lines
    // (fallocate past the end, RLIMIT_FSIZE), so that a disk or quota that fills is found before a
    // key is taken rather than after: false, with the fault, when there is none.
    bool canKeepAnotherKey() override;
    // Empty while every write has worked; else what went wrong first.
    const std::string& fault() const noexcept { return fault_; }

private:
    void lock();

    std::string path_;
    Sync sync_;
    int descriptor_ = -1;
    std::string fault_;
};

// The whole file, or as much of it as shows it is larger than a replay can be (the reader refuses
// it then). Throws ReplayFileFault.
std::string readReplayFile(const std::string& path);
// The same, or none when there is no file at the path.
std::optional<std::string> readReplayFileIfThere(const std::string& path);

} // namespace quellix
