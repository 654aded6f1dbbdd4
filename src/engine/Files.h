#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes bytes to a file in place of what it held, never blocking on opening it (a FIFO without
// a reader, a device) and never through a symbolic link in its place. A directory or a link in
// its place, one of the guarded files (see GuardFiles) under any name, or a short write (a full
// disk or device) is an error, and the file keeps its bytes; error then reads "<file>: <cause>".
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

// Files that WriteWholeFile must never write, each with what it is ("the settings store"): they
// are compared with the file opened for writing by device and inode at the moment of writing,
// so no name, link or later change of the directory lets a dump or screenshot land in them.
// Replaces the earlier list; an empty list guards nothing.
struct GuardedFile {
    std::string path;
    std::string what;
};
void GuardFiles(std::vector<GuardedFile> files);

// Appends bytes to a regular file, creating it; anything else in its place is refused without
// blocking. Same errors as above.
bool AppendToRegularFile(const std::string& path, std::string_view bytes, std::string& error);

// Empty when path is a regular file or nothing is there, else why it cannot take records ("a
// FIFO is in its place", ...).
std::string NotARegularFile(const std::string& path);

// Whether two paths name the same file; a path that does not exist yet names the file it would
// create.
bool SameFile(const std::string& a, const std::string& b);

// An advisory lock on a data directory, held while the object lives, so that two copies of the
// game never write the same progress. Released by the system when the process dies.
class DirectoryLock {
public:
    static constexpr const char* kFileName = "facepuzzle.lock";
    enum class Result { Locked, Busy, Unavailable };

    // Busy: another process holds it (error names it). Unavailable: no lock file can be made
    // there (error says why); nothing can be saved there either, so the game may go on.
    static Result Acquire(const std::string& dir, std::unique_ptr<DirectoryLock>& lock, std::string& error);

    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    const std::string& Path() const { return path_; }

private:
    DirectoryLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::string path_;
};

}  // namespace engine
