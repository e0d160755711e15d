/*
 * Tries out the file system before the run depends on it: the data folder, the output files and
 * the input script. The checks perform the real operation, such as creating, opening or writing,
 * and report the system's reason when it fails. The returned text is a phrase that main prints
 * right after the quoted path, so new messages should read on from there.
 */
#include "App/StartupChecks.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Infrastructure/Services/PlayerSaves/PlayerSaveSchema.h"

namespace App {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) { return std::strerror(error); }

// A save's own name and its previous copy's ("name.previous.json").
std::vector<std::string> SaveNames() {
    using Schema = Infrastructure::Services::PlayerSaves::PlayerSaveSchema;
    std::vector<std::string> names;
    for (const std::string name : {Schema::CurrentFileName, Schema::LegacyFileName}) {
        const fs::path path(name);
        names.push_back(name);
        // For a file called "a.json" this gives "a.previous.json".
        names.push_back(path.stem().string() + ".previous" + path.extension().string());
    }
    return names;
}

// A save name taken by a folder or a device reads as "no save" and refuses every write, so
// the run would lose all progress without a word.
std::string OccupiedSaveName(const fs::path& folder) {
    for (const std::string& name : SaveNames()) {
        struct stat info {};
        // A name that stat cannot find is free to use. stat follows symbolic links, so a link to a
        // regular file passes as well.
        if (::stat((folder / name).c_str(), &info) != 0 || S_ISREG(info.st_mode)) continue;
        const char* what = S_ISDIR(info.st_mode) ? "a folder" : "not a regular file";
        return "holds '" + name + "', which is " + what + ", so the game could not be saved there";
    }
    return {};
}

} // namespace

std::string DataFolderProblem(const std::string& folder) {
    if (folder.empty()) return "is not set";
    std::error_code error;
    const fs::path path(folder);
    // Tested ahead of create_directories so that a file in the way gets this plain message and not
    // a system error.
    if (fs::exists(path, error) && !fs::is_directory(path, error)) return "is a file, not a folder";
    fs::create_directories(path, error);
    if (error) return "cannot be created: " + error.message();
    if (!fs::is_directory(path, error)) return "is not a folder";

    // A probe file of our own, made exclusively, so nothing of the player's is touched.
    const fs::path probe = path / (".garden-write-check-" + std::to_string(::getpid()));
    // The process id keeps two runs on the same folder from meeting at one probe name; O_EXCL
    // fails on an existing file where a plain open would reuse it.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot be written: " + Reason(errno);
    const bool written = ::write(fd, "ok", 2) == 2;
    // Saved at once, because close and unlink below may overwrite errno before the message is
    // built.
    const int writeError = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written) return "cannot be written: " + Reason(writeError);
    return OccupiedSaveName(path);
}

std::string OutputFileProblem(const std::string& path) {
    if (path.empty()) return "no file name was given";
    std::error_code error;
    const fs::path file(path);
    if (fs::is_directory(file, error)) return "is a folder";
    // Must be asked before the open, since O_CREAT makes the file and the answer would then be yes
    // every time.
    const bool existed = fs::exists(file, error);
    // Without O_TRUNC, an existing file keeps its contents through this trial.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot be written: " + Reason(errno);
    ::close(fd);
    if (!existed) ::unlink(file.c_str());
    return {};
}

std::string ReadInputScript(const std::string& path, std::string& text) {
    text.clear();
    if (path.empty()) return "no file name was given";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot be read: " + Reason(errno);
    // Closes the descriptor on every return below, including those inside the loop.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return "cannot be read: " + Reason(errno);
    if (S_ISDIR(info.st_mode)) return "is a folder";
    // Read in pieces up to the cap, so a device or an endless pipe stops there too.
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A signal that interrupts the read is no failure; the same read is tried again.
            if (errno == EINTR) continue;
            return "cannot be read: " + Reason(errno);
        }
        if (got == 0) return {};
        // Checked before appending, so text never grows past the cap: exactly 16777216 bytes are
        // accepted, one more clears the text and refuses the script.
        if (text.size() + static_cast<std::size_t>(got) > MaxInputScriptBytes) {
            text.clear();
            return "is larger than " + std::to_string(MaxInputScriptBytes / (1024 * 1024)) +
                   " MB, more than an input script can be";
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace App
