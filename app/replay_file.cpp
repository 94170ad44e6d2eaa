#include "app/replay_file.hpp"

#include "console/message_text.hpp"
#include "replay/replay_format.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quellix {
namespace {

std::string failure(const std::string& what, const std::string& path, int error) {
    return what + " " + quotedWord(path) + ": " + std::strerror(error);
}

} // namespace

ReplayFile::ReplayFile(const std::string& path) : path_(path) {
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ < 0) {
        const int error = errno;
        if (error == EEXIST) throw ReplayFileFault("will not overwrite " + quotedWord(path) + ": the file exists already");
        throw ReplayFileFault(failure("cannot create", path, error));
    }
}

ReplayFile::~ReplayFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

// Unbuffered: when write() returns the lines are with the kernel, and survive the process.
void ReplayFile::write(std::string_view lines) {
    while (!lines.empty() && fault_.empty()) {
        const ssize_t written = ::write(descriptor_, lines.data(), lines.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            fault_ = failure("cannot write", path_, errno);
            return;
        }
        lines.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string readReplayFile(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) throw ReplayFileFault(failure("cannot open", path, errno));
    std::string text;
    char block[65536];
    // One byte past the limit is enough to know the file is too large.
    while (text.size() <= replay::maxReplayBytes) {
        const ssize_t got = ::read(descriptor, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            ::close(descriptor);
            throw ReplayFileFault(failure("cannot read", path, error));
        }
        if (got == 0) break;
        text.append(block, static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    return text;
}

} // namespace quellix
