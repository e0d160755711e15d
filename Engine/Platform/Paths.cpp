#include "Engine/Platform/IFileSystem.h"

namespace Engine {
namespace {

// Index where the file name starts (after the last separator).
std::size_t FileNameStart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// Index of the extension's dot inside the file name, or npos. A trailing dot is no
// extension, and a name that is only ".rc" has the extension ".rc".
std::size_t ExtensionDot(const std::string& path) {
    const auto start = FileNameStart(path);
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || dot < start || dot + 1 == path.size()) return std::string::npos;
    return dot;
}

} // namespace

std::string CombinePath(const std::string& left, const std::string& right) {
    if (right.empty()) return left;
    if (left.empty() || right.front() == '/') return right;
    if (left.back() == '/') return left + right;
    return left + '/' + right;
}

std::string GetFileName(const std::string& path) {
    return path.substr(FileNameStart(path));
}

std::string GetFileNameWithoutExtension(const std::string& path) {
    const auto start = FileNameStart(path);
    auto end = path.size();
    if (const auto dot = ExtensionDot(path); dot != std::string::npos) {
        end = dot;
    } else if (end > start && path.back() == '.') {
        end -= 1; // "file." has no extension but drops the dot, as .NET does
    }
    return path.substr(start, end - start);
}

std::string GetExtension(const std::string& path) {
    const auto dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string GetDirectoryName(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    // Separators in a row belong together: "a//b" lives in "a".
    auto end = slash;
    while (end > 0 && path[end - 1] == '/') --end;
    if (end == 0) {
        // Directly under the root; the root itself has no directory.
        return path.find_first_not_of('/') == std::string::npos ? std::string() : std::string("/");
    }
    return path.substr(0, end);
}

} // namespace Engine
