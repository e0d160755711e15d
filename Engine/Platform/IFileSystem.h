#pragma once
#include <string>
#include <vector>

#include "Engine/Core/Errors.h"

namespace Engine {

// ReplaceFile's "not supported" signal: the platform cannot replace these two files
// atomically (e.g. they are on different file systems). Nothing was changed; callers
// may fall back to copy-and-move.
struct ReplaceNotSupportedError : IoError { using IoError::IoError; };

// The file operations the game needs. Paths are UTF-8 strings; every failure throws
// IoError (Engine/Core/Errors.h) with the path in its message.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    virtual bool FileExists(const std::string& path) const = 0;
    virtual bool DirectoryExists(const std::string& path) const = 0;
    // Creates the directory and any missing parents; an existing one is fine.
    virtual void CreateDirectory(const std::string& path) = 0;
    // Deletes the directory with everything in it; a missing one is fine.
    virtual void DeleteDirectory(const std::string& path) = 0;
    // Full paths of the files directly in the directory whose names match the
    // pattern ('*' and '?' wildcards), sorted by name. A missing directory gives none.
    virtual std::vector<std::string> EnumerateFiles(const std::string& directory,
                                                    const std::string& pattern) const = 0;

    virtual std::string ReadAllText(const std::string& path) const = 0;
    // Writes the whole file, creating or truncating it, and flushes it to disk.
    virtual void WriteAllText(const std::string& path, const std::string& text) = 0;
    // Fails when the destination exists and overwrite is false.
    virtual void CopyFile(const std::string& source, const std::string& destination, bool overwrite) = 0;
    // Fails when the destination exists.
    virtual void MoveFile(const std::string& source, const std::string& destination) = 0;
    // A missing file is fine.
    virtual void DeleteFile(const std::string& path) = 0;
    // Atomically puts source in destination's place. The replaced destination is kept
    // under backup (when backup is not empty). Source is flushed to disk before it takes
    // destination's place, so after a crash at any moment destination or backup holds a
    // complete file. Destination must exist; source no longer exists afterwards.
    // An existing backup is overwritten. Throws ReplaceNotSupportedError (and changes
    // nothing) when the platform cannot do this atomically.
    virtual void ReplaceFile(const std::string& source, const std::string& destination,
                             const std::string& backup) = 0;
};

// Path helpers (pure string work, '/' separators).
std::string CombinePath(const std::string& left, const std::string& right);
std::string GetFileName(const std::string& path);
std::string GetFileNameWithoutExtension(const std::string& path);
std::string GetExtension(const std::string& path); // with the dot, "" when none
std::string GetDirectoryName(const std::string& path);

} // namespace Engine
