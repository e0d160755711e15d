/*
 * Locates the Content folder by reading the running process's own link, deriving an ordered list
 * of candidates from its folder and probing each on disk.
 */
#include "Engine/Platform/ContentLocation.h"

#include <filesystem>
#include <system_error>

namespace Engine {

std::string ExecutableDirectory() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) return {};
    return executable.parent_path().string();
}

std::vector<std::string> ContentDirectoryCandidates(const std::string& executableDirectory) {
    // Without a known folder the name is resolved against the working directory.
    if (executableDirectory.empty()) return {"Content"};
    const std::filesystem::path here(executableDirectory);
    // For /usr/bin this gives /usr/bin/Content, then /usr/share/garden/Content.
    return {(here / "Content").string(),
            (here.parent_path() / "share" / "garden" / "Content").lexically_normal().string()};
}

std::optional<std::string> FindContentDirectory(const std::string& executableDirectory) {
    std::error_code error;
    for (const std::string& candidate : ContentDirectoryCandidates(executableDirectory)) {
        // The error_code overload reports an unreadable path as false, so the search goes on to
        // the next candidate instead of throwing.
        if (std::filesystem::is_directory(std::filesystem::path(candidate) / "Resources", error)) return candidate;
    }
    return std::nullopt;
}

std::string ContentDirectoryOrFirstCandidate() {
    const std::string executableDirectory = ExecutableDirectory();
    if (auto found = FindContentDirectory(executableDirectory)) return *found;
    return ContentDirectoryCandidates(executableDirectory).front();
}

} // namespace Engine
