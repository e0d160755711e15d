#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// The game's authored content is found relative to the running executable, never by a
// path compiled in: a build links Content beside each binary, an install keeps it in its
// data folder (<prefix>/share/garden/Content beside <prefix>/bin/garden).

// The folder of the running executable; empty when the system cannot tell.
std::string ExecutableDirectory();

// The folders looked at, in order, for an executable in the given folder.
std::vector<std::string> ContentDirectoryCandidates(const std::string& executableDirectory);

// The first candidate that holds a Resources folder, or none.
std::optional<std::string> FindContentDirectory(const std::string& executableDirectory = ExecutableDirectory());

// FindContentDirectory, else the first candidate, so that what fails later names the
// folder it looked in.
std::string ContentDirectoryOrFirstCandidate();

} // namespace Engine
