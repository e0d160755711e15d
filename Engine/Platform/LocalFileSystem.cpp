/*
 * Implements file and directory operations with POSIX calls and std::filesystem, turning failures
 * into IoError and empty required paths into ArgumentError. The class keeps no state; the helpers
 * above it do the shared work of opening, writing, copying and flushing. MoveFile() and
 * ReplaceFile() change names first and then flush the directories involved, because a rename is
 * only durable once its directory is. CopyContents() serves CopyFile() directly and is the
 * fallback for moves and backups that cannot be done by renaming or linking.
 */
#include "Engine/Platform/LocalFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Takes the error number as an argument because errno may be overwritten by cleanup calls made
// before the throw.
[[noreturn]] void ThrowIo(const std::string& what, int error) {
    throw IoError(what + ": " + std::strerror(error));
}

void RequirePath(const std::string& path, const char* parameter) {
    if (path.empty()) throw ArgumentError(std::string(parameter) + " cannot be an empty path.");
}

// A file descriptor closed on scope exit; Close() reports the close error instead.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Gives up the descriptor before closing it, so the destructor cannot close the same number
    // again, even when close() fails. By then the number might belong to another open file.
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Retries when a signal interrupts the open. On failure it returns a negative value and leaves
// errno for the caller to report. O_CLOEXEC keeps the descriptor from leaking into programs
// started by exec.
int OpenRetry(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes everything; returns 0 or the errno.
int WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // write() may take only part of the data: if 6 of 10 bytes go out, the next round starts
        // at byte 6 with 4 left.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Follows symbolic links, so callers see the target. An empty path returns false without setting
// errno, so callers that report errno must rule out empty paths first.
bool StatPath(const std::string& path, struct stat& info) {
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// Device and inode together identify a file, so two hard links to it count as the same file
// although their paths differ.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string DirectoryOf(const std::string& path) {
    const std::string directory = GetDirectoryName(path);
    // An empty directory part means the current directory, which open() and stat() need spelled
    // out.
    return directory.empty() ? std::string(".") : directory;
}

// Makes a rename, link or unlink in the directory durable. File systems that cannot
// sync a directory say so with EINVAL; there is nothing more to do on them.
void SyncDirectory(const std::string& directory) {
    Fd fd(OpenRetry(directory.c_str(), O_RDONLY | O_DIRECTORY));
    if (!fd.Valid()) ThrowIo("Could not open directory " + Quoted(directory) + " to flush it", errno);
    if (::fsync(fd.Get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        ThrowIo("Could not flush directory " + Quoted(directory), errno);
    }
}

// fsync() covers the file, not just what was written through this descriptor, so a fresh read-only
// one is enough to flush a file written earlier.
void SyncFile(const std::string& path) {
    Fd fd(OpenRetry(path.c_str(), O_RDONLY));
    if (!fd.Valid()) ThrowIo("Could not open file " + Quoted(path) + " to flush it", errno);
    if (::fsync(fd.Get()) != 0) ThrowIo("Could not flush file " + Quoted(path), errno);
}

// Copies the bytes of source into destination and flushes them. Without overwrite the
// destination is created exclusively, so an existing file is never touched.
void CopyContents(const std::string& source, const std::string& destination, bool overwrite,
                  const std::string& what) {
    // The source is opened and checked before the destination, so a missing or unsuitable source
    // neither creates nor empties anything.
    Fd in(OpenRetry(source.c_str(), O_RDONLY));
    if (!in.Valid()) ThrowIo(what + ": could not open " + Quoted(source), errno);
    struct stat info {};
    if (::fstat(in.Get(), &info) != 0) ThrowIo(what + ": could not read " + Quoted(source), errno);
    if (!S_ISREG(info.st_mode)) throw IoError(what + ": " + Quoted(source) + " is not a file");

    const int flags = O_WRONLY | O_CREAT | (overwrite ? O_TRUNC : O_EXCL);
    // The permission bits only matter when the file is created, and the umask still applies: a
    // 0664 source under umask 022 gives 0644. An overwritten file keeps its own mode.
    Fd out(OpenRetry(destination.c_str(), flags, info.st_mode & 0777));
    if (!out.Valid()) {
        if (errno == EEXIST) throw IoError(what + ": the destination " + Quoted(destination) + " already exists");
        ThrowIo(what + ": could not create " + Quoted(destination), errno);
    }

    // Always throws, so the copy loop never continues after calling it. The error is passed by
    // value because the close and unlink here may change errno.
    auto fail = [&](const std::string& step, int error) {
        out.Close();
        // A half-made new file is worse than none; an overwritten one is already gone.
        if (!overwrite) ::unlink(destination.c_str());
        ThrowIo(what + ": " + step, error);
    };

    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail("could not read " + Quoted(source), errno);
        }
        if (got == 0) break;
        if (const int error = WriteAll(out.Get(), buffer, static_cast<std::size_t>(got)); error != 0) {
            fail("could not write " + Quoted(destination), error);
        }
    }
    // Delayed write errors can first show up here, so the copy does not count as made until this
    // succeeds.
    if (::fsync(out.Get()) != 0) fail("could not flush " + Quoted(destination), errno);
    if (const int error = out.Close(); error != 0) {
        // Close() has already given up the descriptor, so the clean-up is repeated here instead of
        // calling fail(), which would close it a second time.
        if (!overwrite) ::unlink(destination.c_str());
        ThrowIo(what + ": could not close " + Quoted(destination), error);
    }
}

} // namespace

bool MatchesWildcard(const std::string& name, const std::string& pattern) {
    // Greedy match with one back-track point: linear in practice, never exponential.
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // Remembers the star and lets it match nothing at first; starN is the place in the
            // name where the text after the star is tried.
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            // On a mismatch the last star takes one more character and the rest of the pattern
            // starts over. With "a.b.txt" and "*.txt", the star first grows to "a", the dot then
            // matches but 'b' is not 't', so it grows to "a." and then "a.b", after which ".txt"
            // fits. Earlier stars need no second try, since the latest one can absorb whatever
            // they would.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up here, so only trailing stars may remain: "ab" does not match "ab?".
    return p == pattern.size();
}

// A link to a regular file counts as a file. A path that cannot be examined, for instance for lack
// of permission, gives false like a missing one.
bool LocalFileSystem::FileExists(const std::string& path) const {
    struct stat info {};
    return StatPath(path, info) && S_ISREG(info.st_mode);
}

bool LocalFileSystem::DirectoryExists(const std::string& path) const {
    struct stat info {};
    return StatPath(path, info) && S_ISDIR(info.st_mode);
}

void LocalFileSystem::CreateDirectory(const std::string& path) {
    RequirePath(path, "path");
    std::error_code error;
    // Creates missing parents as well and accepts a directory that already exists, so repeated
    // calls are fine.
    fs::create_directories(path, error);
    if (error) throw IoError("Could not create directory " + Quoted(path) + ": " + error.message());
    if (!DirectoryExists(path)) throw IoError("Could not create directory " + Quoted(path) + ": a file is in the way");
}

void LocalFileSystem::DeleteDirectory(const std::string& path) {
    RequirePath(path, "path");
    struct stat info {};
    // lstat() does not follow a final symbolic link, so a path naming a link to a directory is
    // refused below rather than having the target's contents deleted. A missing directory counts
    // as already deleted.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return;
        ThrowIo("Could not delete directory " + Quoted(path), errno);
    }
    if (!S_ISDIR(info.st_mode)) throw IoError("Could not delete directory " + Quoted(path) + ": it is not a directory");
    std::error_code error;
    fs::remove_all(path, error);
    if (error) throw IoError("Could not delete directory " + Quoted(path) + ": " + error.message());
}

std::vector<std::string> LocalFileSystem::EnumerateFiles(const std::string& directory,
                                                         const std::string& pattern) const {
    RequirePath(directory, "directory");
    if (pattern.find('/') != std::string::npos) {
        throw ArgumentError("The search pattern '" + pattern + "' must not contain '/'.");
    }
    if (!DirectoryExists(directory)) return {};

    std::error_code error;
    fs::directory_iterator it(directory, error);
    if (error) throw IoError("Could not list directory " + Quoted(directory) + ": " + error.message());
    std::vector<std::string> names;
    for (const fs::directory_iterator end{}; it != end; it.increment(error)) {
        if (error) break;
        std::error_code typeError;
        // An entry whose type cannot be read, such as a file deleted during the listing, is
        // skipped instead of failing the whole call. Subdirectories are skipped too.
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (MatchesWildcard(name, pattern)) names.push_back(std::move(name));
    }
    // A failed increment turns the iterator into the end iterator, which looks like a normal
    // finish. Without this check a partial listing would be returned as complete.
    if (error) throw IoError("Could not list directory " + Quoted(directory) + ": " + error.message());

    // Directory order is unspecified; sorting by byte value gives callers a repeatable order, in
    // which "B" comes before "a".
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const auto& name : names) paths.push_back(CombinePath(directory, name));
    return paths;
}

std::string LocalFileSystem::ReadAllText(const std::string& path) const {
    RequirePath(path, "path");
    Fd fd(OpenRetry(path.c_str(), O_RDONLY));
    if (!fd.Valid()) ThrowIo("Could not read file " + Quoted(path), errno);
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        // Reads until end of file instead of trusting a size taken beforehand, so a file that
        // grows or reports no size is still read through. Opening a directory can succeed, but
        // this read then fails and throws.
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowIo("Could not read file " + Quoted(path), errno);
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    // Editors on some systems start UTF-8 files with a byte-order mark; it is not text.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}

void LocalFileSystem::WriteAllText(const std::string& path, const std::string& text) {
    RequirePath(path, "path");
    // Writes in place: an existing file is emptied as soon as it opens, so a later failure leaves
    // it partly written. ReplaceFile() is the call that keeps the old contents until the new ones
    // are ready.
    Fd fd(OpenRetry(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666));
    if (!fd.Valid()) ThrowIo("Could not write file " + Quoted(path), errno);
    if (const int error = WriteAll(fd.Get(), text.data(), text.size()); error != 0) {
        ThrowIo("Could not write file " + Quoted(path), error);
    }
    if (::fsync(fd.Get()) != 0) ThrowIo("Could not flush file " + Quoted(path), errno);
    // Closed explicitly because the destructor would discard an error reported by close().
    if (const int error = fd.Close(); error != 0) ThrowIo("Could not write file " + Quoted(path), error);
}

void LocalFileSystem::CopyFile(const std::string& source, const std::string& destination, bool overwrite) {
    RequirePath(source, "source");
    RequirePath(destination, "destination");
    const std::string what = "Could not copy " + Quoted(source) + " to " + Quoted(destination);
    struct stat sourceInfo {}, destinationInfo {};
    // These checks give precise messages before anything is opened. Without overwrite, the
    // exclusive create in CopyContents() still refuses a destination that appears after them.
    if (!StatPath(source, sourceInfo)) ThrowIo(what, errno);
    if (StatPath(destination, destinationInfo)) {
        // Truncating the destination would wipe the source when both are one file.
        if (SameFile(sourceInfo, destinationInfo)) throw IoError(what + ": they are the same file");
        if (!overwrite) throw IoError(what + ": the destination already exists");
        if (S_ISDIR(destinationInfo.st_mode)) throw IoError(what + ": the destination is a directory");
    }
    CopyContents(source, destination, overwrite, what);
}

void LocalFileSystem::MoveFile(const std::string& source, const std::string& destination) {
    RequirePath(source, "source");
    RequirePath(destination, "destination");
    const std::string what = "Could not move " + Quoted(source) + " to " + Quoted(destination);
    struct stat info {};
    // lstat() examines a link itself, so a symbolic link can be moved even when its target is
    // missing.
    if (::lstat(source.c_str(), &info) != 0) ThrowIo(what, errno);
    if (S_ISDIR(info.st_mode)) throw IoError(what + ": the source is a directory");

    // RENAME_NOREPLACE makes the existence test and the rename one atomic step. A separate check
    // followed by a plain rename() could replace a file created in between.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) != 0) {
        const int error = errno;
        if (error == EEXIST) throw IoError(what + ": the destination already exists");
        if (error == EXDEV) {
            // Another file system: copy (never over an existing file), then drop the source.
            CopyContents(source, destination, false, what);
            if (::unlink(source.c_str()) != 0) ThrowIo(what + ": the copy was made but the source stays", errno);
        } else if (error == EINVAL || error == ENOSYS) {
            // No RENAME_NOREPLACE here; a hard link refuses an existing name just as atomically.
            if (::link(source.c_str(), destination.c_str()) != 0) {
                if (errno == EEXIST) throw IoError(what + ": the destination already exists");
                ThrowIo(what, errno);
            }
            if (::unlink(source.c_str()) != 0) ThrowIo(what + ": the source could not be removed", errno);
        } else {
            ThrowIo(what, error);
        }
    }
    // The destination goes first, so the new name is flushed before the removal of the old one
    // when the directories differ. The paths are compared as text; two spellings of one directory
    // only cost an extra flush.
    SyncDirectory(DirectoryOf(destination));
    if (DirectoryOf(source) != DirectoryOf(destination)) SyncDirectory(DirectoryOf(source));
}

void LocalFileSystem::DeleteFile(const std::string& path) {
    RequirePath(path, "path");
    // Deleting a missing file succeeds, so callers need not check first.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowIo("Could not delete file " + Quoted(path), errno);
}

void LocalFileSystem::ReplaceFile(const std::string& source, const std::string& destination,
                                  const std::string& backup) {
    RequirePath(source, "source");
    RequirePath(destination, "destination");
    const std::string what = "Could not replace " + Quoted(destination) + " with " + Quoted(source);

    struct stat sourceInfo {}, destinationInfo {}, backupInfo {};
    if (!StatPath(source, sourceInfo)) ThrowIo(what + ": source " + Quoted(source), errno);
    if (!S_ISREG(sourceInfo.st_mode)) throw IoError(what + ": source " + Quoted(source) + " is not a file");
    if (!StatPath(destination, destinationInfo)) ThrowIo(what + ": destination " + Quoted(destination), errno);
    if (!S_ISREG(destinationInfo.st_mode)) {
        throw IoError(what + ": destination " + Quoted(destination) + " is not a file");
    }
    // Two hard links to one file must be refused here: rename() does nothing and reports success
    // for them, which would leave the source in place.
    if (SameFile(sourceInfo, destinationInfo)) throw IoError(what + ": they are the same file");
    if (!backup.empty() && StatPath(backup, backupInfo)) {
        std::error_code ignored;
        // Compares resolved paths because the inode cannot tell a path that is the destination
        // itself, perhaps spelled differently, from a leftover backup linked to the same file. The
        // first must be refused, as unlinking it would remove the destination; the second may be
        // dropped.
        const bool samePath = std::filesystem::weakly_canonical(backup, ignored) ==
                              std::filesystem::weakly_canonical(destination, ignored);
        if (SameFile(backupInfo, sourceInfo) || samePath) {
            throw IoError(what + ": the backup " + Quoted(backup) + " is the source or the destination");
        }
        // A replace killed between keeping the backup and the rename leaves the backup as a
        // second name of the destination; dropping that name loses nothing, and the backup is
        // made again below.
        if (SameFile(backupInfo, destinationInfo) && ::unlink(backup.c_str()) != 0 && errno != ENOENT) {
            ThrowIo(what + ": could not drop the stale backup " + Quoted(backup), errno);
        }
    }
    // rename() only works within one file system; say so before anything is touched.
    struct stat destinationDirInfo {};
    if (StatPath(DirectoryOf(destination), destinationDirInfo) && destinationDirInfo.st_dev != sourceInfo.st_dev) {
        throw ReplaceNotSupportedError(what + ": they are on different file systems");
    }

    // The new text must be on disk before its name is; otherwise a crash could leave
    // the destination name pointing at an empty file.
    SyncFile(source);

    if (!backup.empty()) {
        const std::string backupWhat = what + ": could not keep the backup " + Quoted(backup);
        // link() refuses an existing name, so the previous backup has to go first; having none is
        // fine.
        if (::unlink(backup.c_str()) != 0 && errno != ENOENT) ThrowIo(backupWhat, errno);
        // A second name for the old file: the destination stays complete meanwhile.
        if (::link(destination.c_str(), backup.c_str()) != 0) {
            const int error = errno;
            // Covers a backup on another file system, a file system without hard links and a file
            // at its link limit. In these cases a real copy serves as the backup.
            if (error == EXDEV || error == EPERM || error == ENOTSUP || error == EMLINK) {
                CopyContents(destination, backup, true, backupWhat);
            } else {
                ThrowIo(backupWhat, error);
            }
        }
        // A backup beside the destination is flushed with that directory after the rename.
        if (DirectoryOf(backup) != DirectoryOf(destination)) SyncDirectory(DirectoryOf(backup));
    }

    // The switch is atomic: the destination names either the old file or the new one. With source
    // "s.tmp", destination "s" and backup "s.bak", both "s" and "s.bak" name the old file before
    // this; afterwards "s" is the new file, "s.bak" still the old one and "s.tmp" is gone.
    if (::rename(source.c_str(), destination.c_str()) != 0) {
        const int error = errno;
        // Two mounts of one file system share a device number, yet rename() will not cross them,
        // so this can happen despite the earlier check. Any backup has been made by then.
        if (error == EXDEV) throw ReplaceNotSupportedError(what + ": they are on different file systems");
        ThrowIo(what, error);
    }
    SyncDirectory(DirectoryOf(destination));
    if (DirectoryOf(source) != DirectoryOf(destination)) SyncDirectory(DirectoryOf(source));
}

} // namespace Engine
