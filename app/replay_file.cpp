#include "app/replay_file.hpp"

#include "console/message_text.hpp"
#include "replay/replay_format.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quellix {
namespace {

std::string failure(const std::string& what, const std::string& path, int error) {
    return what + " " + quotedWord(path) + ": " + std::strerror(error);
}

struct Descriptor {
    int number = -1;
    ~Descriptor() {
        if (number >= 0) ::close(number);
    }
};

} // namespace

ReplayFile::ReplayFile(const std::string& path, Sync sync) : path_(path), sync_(sync) {
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ < 0) {
        const int error = errno;
        if (error == EEXIST)
            throw ReplayFileFault("will not overwrite " + quotedWord(path) + ": the file exists already");
        throw ReplayFileFault(failure("cannot create", path, error));
    }
    lock();
}

ReplayFile::ReplayFile(const std::string& path, Append append, Sync sync) : path_(path), sync_(sync) {
    // No O_CREAT: a file that went away since it was read is not made anew here.
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (descriptor_ < 0) throw ReplayFileFault(failure("cannot open", path, errno));
    lock();
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        const int error = errno;
        ::close(descriptor_);
        throw ReplayFileFault(failure("cannot open", path, error));
    }
    if (!S_ISREG(status.st_mode) || static_cast<std::size_t>(status.st_size) != append.expectedSize) {
        ::close(descriptor_);
        throw ReplayFileFault(
            "will not continue " + quotedWord(path) +
            (S_ISREG(status.st_mode) ? ": the file changed while it was read" : ": not a regular file"));
    }
}

// Exclusive and at once: a second game on the same file is refused, never made to wait or let in.
void ReplayFile::lock() {
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) return;
    const int error = errno;
    ::close(descriptor_);
    descriptor_ = -1;
    if (error == EWOULDBLOCK)
        throw ReplayFileFault("will not continue " + quotedWord(path_) + ": another game is being played in it");
    throw ReplayFileFault(failure("cannot lock", path_, error));
}

// The room made sure of past the end: a key line and the clock lines of what it leads to take well
// under a hundred bytes.
constexpr off_t roomForAKey = 4096;

ReplayFile::~ReplayFile() {
    if (descriptor_ < 0) return;
    // The room that was not used goes back to the file system.
    struct stat status {};
    if (::fstat(descriptor_, &status) == 0)
        ::fallocate(descriptor_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, status.st_size, roomForAKey);
    ::close(descriptor_);
}

bool ReplayFile::canKeepAnotherKey() {
    if (!fault_.empty()) return false;
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        fault_ = failure("cannot write", path_, errno);
        return false;
    }
    rlimit sizeLimit{};
    if (::getrlimit(RLIMIT_FSIZE, &sizeLimit) == 0 && sizeLimit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(status.st_size + roomForAKey) > sizeLimit.rlim_cur) {
        fault_ = failure("cannot write", path_, EFBIG);
        return false;
    }
    // Blocks allocated without the size changing: the next writes land in them. A file system
    // without fallocate cannot be asked: a fault shows at the write.
    while (::fallocate(descriptor_, FALLOC_FL_KEEP_SIZE, status.st_size, roomForAKey) != 0) {
        if (errno == EINTR) continue;
        if (errno == EOPNOTSUPP || errno == ENOSYS) return true;
        fault_ = failure("cannot write", path_, errno);
        return false;
    }
    return true;
}

void ReplayFile::cutTo(std::size_t bytes) {
    if (!fault_.empty()) return;
    while (::ftruncate(descriptor_, static_cast<off_t>(bytes)) != 0) {
        if (errno == EINTR) continue;
        fault_ = failure("cannot cut", path_, errno);
        return;
    }
}

// Unbuffered: when write() returns the lines are with the kernel, and survive the process; durable,
// fdatasync then has them on the disk (a file system that cannot sync, EINVAL, is left at that).
void ReplayFile::write(std::string_view lines) {
    bool wrote = false;
    while (!lines.empty() && fault_.empty()) {
        const ssize_t written = ::write(descriptor_, lines.data(), lines.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            fault_ = failure("cannot write", path_, errno);
            return;
        }
        lines.remove_prefix(static_cast<std::size_t>(written));
        wrote = true;
    }
    if (!wrote || sync_ != Sync::Durable) return;
    while (::fdatasync(descriptor_) != 0) {
        if (errno == EINTR) continue;
        if (errno != EINVAL && errno != EROFS) fault_ = failure("cannot write", path_, errno);
        return;
    }
}

namespace {

std::optional<std::string> readAll(const std::string& path, bool missingIsNone) {
    Descriptor descriptor{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (descriptor.number < 0) {
        if (errno == ENOENT && missingIsNone) return std::nullopt;
        throw ReplayFileFault(failure("cannot open", path, errno));
    }
    std::string text;
    char block[65536];
    // One byte past the limit is enough to know the file is too large.
    while (text.size() <= replay::maxReplayBytes) {
        const ssize_t got = ::read(descriptor.number, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw ReplayFileFault(failure("cannot read", path, errno));
        if (got == 0) break;
        text.append(block, static_cast<std::size_t>(got));
    }
    return text;
}

} // namespace

std::string readReplayFile(const std::string& path) { return *readAll(path, false); }

std::optional<std::string> readReplayFileIfThere(const std::string& path) { return readAll(path, true); }

} // namespace quellix
