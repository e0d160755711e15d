#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveStorage.h"

#include "Engine/Core/Errors.h"
#include "Infrastructure/Services/PlayerSaves/SaveText.h"

namespace Infrastructure::Services::PlayerSaves {
namespace {

// <directory>/<name without extension>.<tag><extension>
std::string TaggedPath(const std::string& path, const std::string& tag) {
    return Engine::CombinePath(Engine::GetDirectoryName(path),
                               Engine::GetFileNameWithoutExtension(path) + "." + tag + Engine::GetExtension(path));
}

void EnsureDirectory(Engine::IFileSystem& fileSystem, const std::string& path) {
    const std::string directory = Engine::GetDirectoryName(path);
    if (!directory.empty() && !fileSystem.DirectoryExists(directory)) fileSystem.CreateDirectory(directory);
}

// Whether both files exist and hold the same text; false when either cannot be read.
bool SameText(Engine::IFileSystem& fileSystem, const std::string& a, const std::string& b) {
    try {
        return fileSystem.FileExists(a) && fileSystem.FileExists(b) &&
               fileSystem.ReadAllText(a) == fileSystem.ReadAllText(b);
    } catch (const std::exception&) {
        return false;
    }
}

// Writes a temporary file; when the write or its flush fails, the partial file goes too,
// so it never holds the space the next write needs (a full disk, a file-size limit).
void WriteTemporary(Engine::IFileSystem& fileSystem, const std::string& temporary, const std::string& text) {
    try {
        fileSystem.WriteAllText(temporary, text);
    } catch (...) {
        try {
            fileSystem.DeleteFile(temporary);
        } catch (...) {
            // The write's own error is the one to report.
        }
        throw;
    }
}

} // namespace

LocalJsonPlayerSaveStorage::LocalJsonPlayerSaveStorage(std::string path, Engine::IFileSystem& fileSystem,
                                                       Engine::IUtcClock& clock)
    : path_(std::move(path)), fileSystem_(fileSystem), clock_(clock) {
    if (IsBlankText(path_)) throw Engine::ArgumentError("Save path cannot be empty.");
    previousPath_ = PreviousPathOf(path_);
}

std::string LocalJsonPlayerSaveStorage::PreviousPathOf(const std::string& path) { return TaggedPath(path, "previous"); }

bool LocalJsonPlayerSaveStorage::Exists() const { return fileSystem_.FileExists(path_); }

bool LocalJsonPlayerSaveStorage::ExistsPrevious() const { return fileSystem_.FileExists(previousPath_); }

std::string LocalJsonPlayerSaveStorage::ReadAllText() const { return fileSystem_.ReadAllText(path_); }

std::string LocalJsonPlayerSaveStorage::ReadPreviousAllText() const { return fileSystem_.ReadAllText(previousPath_); }

void LocalJsonPlayerSaveStorage::WriteAllTextAtomic(const std::string& json) {
    WriteTextAtomic(fileSystem_, path_, json);
}

void LocalJsonPlayerSaveStorage::WriteTextAtomic(Engine::IFileSystem& fileSystem, const std::string& path,
                                                 const std::string& json) {
    EnsureDirectory(fileSystem, path);
    const std::string temporary = path + ".tmp";
    const std::string previous = PreviousPathOf(path);
    // WriteAllText flushes the text to disk, and ReplaceFile flushes again before the
    // rename, so the name never points at a half-written file.
    WriteTemporary(fileSystem, temporary, json);
    if (!fileSystem.FileExists(path)) {
        fileSystem.MoveFile(temporary, path);
        return;
    }
    try {
        fileSystem.ReplaceFile(temporary, path, previous);
        return;
    } catch (const Engine::ReplaceNotSupportedError&) {
        // Fall through to copy-and-move below.
    } catch (const Engine::IoError&) {
        // A replace killed half-way can leave the previous copy as a second name of the
        // current file, which the replace then refuses. Such a copy holds nothing the
        // current file does not, so it may go.
        if (!SameText(fileSystem, previous, path)) throw;
        fileSystem.DeleteFile(previous);
        try {
            fileSystem.ReplaceFile(temporary, path, previous);
            return;
        } catch (const Engine::ReplaceNotSupportedError&) {
        }
    }
    // Copy-and-move: never a moment without a complete file under the current or the
    // previous name.
    const std::string previousTemporary = previous + ".tmp";
    try {
        fileSystem.CopyFile(path, previousTemporary, true);
    } catch (...) {
        // Neither copy may keep the space a retry needs; the text is still in memory.
        try {
            fileSystem.DeleteFile(previousTemporary);
            fileSystem.DeleteFile(temporary);
        } catch (...) {
        }
        throw;
    }
    fileSystem.DeleteFile(previous);
    fileSystem.MoveFile(previousTemporary, previous);
    fileSystem.DeleteFile(path);
    fileSystem.MoveFile(temporary, path);
}

void LocalJsonPlayerSaveStorage::ReplaceAllTextAtomic(const std::string& json) {
    EnsureDirectory(fileSystem_, path_);
    const std::string replacement = path_ + ".replacement.tmp";
    const std::string previousTemporary = previousPath_ + ".tmp";
    WriteTemporary(fileSystem_, replacement, json);
    try {
        WriteTemporary(fileSystem_, previousTemporary, json);
    } catch (...) {
        try {
            fileSystem_.DeleteFile(replacement);
        } catch (...) {
        }
        throw;
    }
    fileSystem_.DeleteFile(previousPath_);
    fileSystem_.MoveFile(previousTemporary, previousPath_);
    if (!fileSystem_.FileExists(path_)) {
        fileSystem_.MoveFile(replacement, path_);
        return;
    }
    try {
        fileSystem_.ReplaceFile(replacement, path_, std::string());
        return;
    } catch (const Engine::ReplaceNotSupportedError&) {
        // The previous copy already holds the same text, so deleting first loses nothing.
    }
    fileSystem_.DeleteFile(path_);
    fileSystem_.MoveFile(replacement, path_);
}

void LocalJsonPlayerSaveStorage::Delete() {
    fileSystem_.DeleteFile(path_);
    fileSystem_.DeleteFile(path_ + ".tmp");
    fileSystem_.DeleteFile(previousPath_);
}

std::vector<std::string> LocalJsonPlayerSaveStorage::PreserveUnreadableCopies(const std::string& reason) {
    const std::string tag = IsBlankText(reason) ? std::string("unreadable") : reason;
    // The reason becomes part of a file name; it must not lead elsewhere.
    if (tag.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
        throw Engine::ArgumentError("The reason '" + tag + "' cannot be part of a file name.");
    }
    const std::string stamp = Engine::FormatUtc(clock_.UtcNow(), "yyyyMMdd-HHmmss");
    std::vector<std::string> copies;
    auto preserve = [&](const std::string& source, const std::string& destination) {
        if (!fileSystem_.FileExists(source) || fileSystem_.FileExists(destination)) return;
        // Without overwrite the copy is created exclusively, so an existing copy survives
        // even if it appears between the check and the copy.
        fileSystem_.CopyFile(source, destination, false);
        copies.push_back(destination);
    };
    preserve(path_, TaggedPath(path_, tag + "-" + stamp));
    preserve(previousPath_, TaggedPath(previousPath_, tag + "-previous-" + stamp));
    return copies;
}

} // namespace Infrastructure::Services::PlayerSaves
