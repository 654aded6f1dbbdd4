#include "engine/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string Kind(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

bool WriteAll(int fd, std::string_view bytes, std::string& cause) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // A signal arrived before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            cause = n < 0 ? std::strerror(errno) : "nothing could be written";
            return false;
        }
        // write may take only part of the bytes; the rest goes in the next round.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::mutex guardedMutex;
std::vector<GuardedFile> guarded;

// Which guarded file the open file is, if any.
const GuardedFile* Guarded(const struct stat& st) {
    for (const GuardedFile& g : guarded) {
        struct stat other {};
        if (::stat(g.path.c_str(), &other) == 0 && other.st_dev == st.st_dev && other.st_ino == st.st_ino) return &g;
    }
    return nullptr;
}

// Opens without blocking and without following a link, then makes writes blocking again (a FIFO
// with a reader takes them all). The file is emptied only once it is known not to be guarded.
bool Write(const std::string& path, std::string_view bytes, int flags, bool regularOnly, std::string& error) {
    const bool truncate = (flags & O_TRUNC) != 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW |
                                            (flags & ~O_TRUNC), 0644);
    if (fd < 0) {
        error = path + ": " + (errno == ENXIO   ? "a FIFO with no reader"
                               : errno == ELOOP ? "a symbolic link is in its place (give the file itself)"
                                                : std::strerror(errno));
        return false;
    }
    struct stat st {};
    std::string cause;
    if (fstat(fd, &st) != 0) cause = std::strerror(errno);
    else if (regularOnly && !S_ISREG(st.st_mode)) cause = Kind(st.st_mode) + " is in its place";
    if (cause.empty() && truncate && S_ISREG(st.st_mode)) {
        std::lock_guard<std::mutex> hold(guardedMutex);
        if (const GuardedFile* g = Guarded(st)) cause = "it is " + g->what + " (" + g->path + "); give another file";
    }
    if (cause.empty() && truncate && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) cause = std::strerror(errno);
    if (cause.empty()) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool ok = cause.empty() && WriteAll(fd, bytes, cause);
    if (::close(fd) != 0 && ok) cause = std::strerror(errno);
    if (!cause.empty()) {
        error = path + ": " + cause;
        return false;
    }
    return true;
}

// The process that holds the flock on fd's file, as the system lists it ("" when it does not
// say). The lock file's own text is not asked: a holder that could only read it wrote nothing,
// and what it holds is an earlier copy's number.
std::string LockHolder(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return "";
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        // "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF"; a waiter's line has "->" before FLOCK.
        if (words.size() < 6 || words[1] != "FLOCK" || words[5] != id) continue;
        if (words[4].find_first_not_of("0123456789") == std::string::npos) return words[4];
    }
    return "";
}

}  // namespace

void GuardFiles(std::vector<GuardedFile> files) {
    std::lock_guard<std::mutex> hold(guardedMutex);
    guarded = std::move(files);
}

// Takes anything that opens for writing, a FIFO or device included; appending refuses those.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    return Write(path, bytes, O_TRUNC, false, error);
}

bool AppendToRegularFile(const std::string& path, std::string_view bytes, std::string& error) {
    return Write(path, bytes, O_APPEND, true, error);
}

std::string NotARegularFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "";  // nothing there (yet): a write creates it or fails
    return S_ISREG(st.st_mode) ? "" : Kind(st.st_mode) + " is in its place";
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    // equivalent sees through links but needs something to exist. Otherwise the full normalised
    // paths are compared, so "./a.txt" and "a.txt" match before either is created.
    if (fs::equivalent(a, b, ea)) return true;
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ea), ea);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, eb), eb);
    return !ea && !eb && ca == cb;
}

DirectoryLock::Result DirectoryLock::Acquire(const std::string& dir, std::unique_ptr<DirectoryLock>& lock,
                                             std::string& error) {
    lock.reset();
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string path = (fs::path(dir) / kFileName).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    // A lock needs no write access: something in the file's place that can only be read (a
    // directory, a file of another user) still locks, so two copies never share the store.
    int err = errno;
    if (fd < 0 && err != ENOENT) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        // No file to read either: why it could not be made is the cause.
        if (fd < 0 && errno != ENOENT) err = errno;
    }
    if (fd < 0) {
        error = "cannot lock the data directory " + dir + " (" + path + ": " + std::strerror(err) + ")";
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        const std::string holder = err == EWOULDBLOCK ? LockHolder(fd) : "";
        ::close(fd);
        if (err == EWOULDBLOCK) {
            error = "another copy of the game" + (holder.empty() ? std::string() : " (process " + holder + ")") +
                    " is using the data directory " + dir;
            return Result::Busy;
        }
        error = "cannot lock the data directory " + dir + " (" + std::strerror(err) + ")";
        return Result::Unavailable;
    }
    // Who holds it, for the message of a second copy.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        ssize_t unused = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)unused;
    }
    lock.reset(new DirectoryLock(fd, path));
    return Result::Locked;
}

DirectoryLock::~DirectoryLock() {
    // Closing the descriptor releases the lock; the file stays in the directory.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
