#include "App/StartupChecks.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace App {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) { return std::strerror(error); }

} // namespace

std::string DataFolderProblem(const std::string& folder) {
    if (folder.empty()) return "is not set";
    std::error_code error;
    const fs::path path(folder);
    if (fs::exists(path, error) && !fs::is_directory(path, error)) return "is a file, not a folder";
    fs::create_directories(path, error);
    if (error) return "cannot be created: " + error.message();
    if (!fs::is_directory(path, error)) return "is not a folder";

    // A probe file of our own, made exclusively, so nothing of the player's is touched.
    const fs::path probe = path / (".garden-write-check-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot be written: " + Reason(errno);
    const bool written = ::write(fd, "ok", 2) == 2;
    const int writeError = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written) return "cannot be written: " + Reason(writeError);
    return {};
}

std::string OutputFileProblem(const std::string& path) {
    if (path.empty()) return "no file name was given";
    std::error_code error;
    const fs::path file(path);
    if (fs::is_directory(file, error)) return "is a folder";
    const bool existed = fs::exists(file, error);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot be written: " + Reason(errno);
    ::close(fd);
    if (!existed) ::unlink(file.c_str());
    return {};
}

} // namespace App
