/*
 * Finds a font file by walking an ordered list of folders, then the system font tree. Folders
 * added at run time live in one process-wide list, which SearchDirectories puts ahead of the fixed
 * ones. TryFind reports a miss as nullopt, and Find turns it into an error with an install hint.
 */
#include "Engine/UI/Text/FontLocator.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Engine/Core/Errors.h"
#include "Engine/Platform/ContentLocation.h"

namespace Engine::UI {

namespace fs = std::filesystem;

namespace {

std::vector<std::string>& Added() {
    static std::vector<std::string> dirs;
    return dirs;
}

std::string PackageHint(const std::string& fileName) {
    // rfind with position 0 tests for a prefix, so this matches "DejaVuSans-Bold.ttf" too.
    if (fileName.rfind("DejaVu", 0) == 0) return "fonts-dejavu-core";
    if (fileName.rfind("wqy", 0) == 0) return "fonts-wqy-microhei";
    return {};
}

} // namespace

std::vector<std::string> FontLocator::SearchDirectories() {
    // A copy, so the fixed folders are not appended to the shared list on each call.
    std::vector<std::string> dirs = Added();
    dirs.push_back(ContentDirectoryOrFirstCandidate() + "/Fonts");
    dirs.push_back("/usr/share/fonts/truetype/dejavu");
    dirs.push_back("/usr/share/fonts/truetype/wqy");
    dirs.push_back("/usr/share/fonts");
    return dirs;
}

void FontLocator::AddSearchDirectory(const std::string& directory) {
    auto& dirs = Added();
    // Adding a known folder again moves it to the front: with a, b in the list, adding b gives b,
    // a.
    dirs.erase(std::remove(dirs.begin(), dirs.end(), directory), dirs.end());
    dirs.insert(dirs.begin(), directory);
}

void FontLocator::ResetSearchDirectories() { Added().clear(); }

std::optional<std::string> FontLocator::TryFind(const std::string& fileName) {
    if (fileName.empty()) return std::nullopt;
    std::error_code error;
    for (const std::string& dir : SearchDirectories()) {
        const fs::path candidate = fs::path(dir) / fileName;
        // The first folder with the file wins. The error_code overload makes an unreadable folder
        // count as a miss instead of throwing.
        if (fs::is_regular_file(candidate, error)) return candidate.string();
    }
    // Distributions differ in their sub-folders; look below the system font folder last.
    const fs::path root("/usr/share/fonts");
    if (!fs::is_directory(root, error)) return std::nullopt;
    // Stepping with increment(error) keeps the walk from throwing; an error ends it, and the file
    // counts as not found.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        if (it->path().filename() == fileName && it->is_regular_file(error)) return it->path().string();
    }
    return std::nullopt;
}

std::string FontLocator::Find(const std::string& fileName) {
    if (auto path = TryFind(fileName)) return *path;
    std::string message = "Font file '" + fileName + "' was not found in:";
    for (const std::string& dir : SearchDirectories()) message += " " + dir + ";";
    // Drops the semicolon after the last folder.
    message.pop_back();
    const std::string package = PackageHint(fileName);
    if (!package.empty()) message += ". Install the Debian package " + package + " (scripts/setup does)";
    throw IoError(message);
}

} // namespace Engine::UI
