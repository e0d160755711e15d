#pragma once
#include "Engine/Platform/IFileSystem.h"

namespace Engine {

// IFileSystem over the local POSIX file system. Writes are flushed to disk before they
// return; ReplaceFile keeps the destination in place until the new file takes it over.
class LocalFileSystem final : public IFileSystem {
public:
    bool FileExists(const std::string& path) const override;
    bool DirectoryExists(const std::string& path) const override;
    void CreateDirectory(const std::string& path) override;
    void DeleteDirectory(const std::string& path) override;
    std::vector<std::string> EnumerateFiles(const std::string& directory,
                                            const std::string& pattern) const override;

    std::string ReadAllText(const std::string& path) const override;
    void WriteAllText(const std::string& path, const std::string& text) override;
    void CopyFile(const std::string& source, const std::string& destination, bool overwrite) override;
    void MoveFile(const std::string& source, const std::string& destination) override;
    void DeleteFile(const std::string& path) override;
    void ReplaceFile(const std::string& source, const std::string& destination,
                     const std::string& backup) override;
};

// Whether a file name matches a pattern of '*' (any run, also empty) and '?' (one
// character); everything else matches itself, case-sensitively.
bool MatchesWildcard(const std::string& name, const std::string& pattern);

} // namespace Engine
