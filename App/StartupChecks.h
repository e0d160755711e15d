#pragma once
#include <cstddef>
#include <string>

namespace App {

// What garden checks before it opens a window or steps a frame, so that a run that cannot
// keep its data or write its screenshot stops at once with the reason, not later with an
// uncaught error. Each returns an empty string when all is well, else why not.

// Creates the data folder when missing and proves that a file can be written in it.
std::string DataFolderProblem(const std::string& folder);

// Proves that an output file (a screenshot, a recorded input script) can be created; an
// existing file is left as it was.
std::string OutputFileProblem(const std::string& path);

// The largest input script garden reads; a recorded hour of play stays well below it.
inline constexpr std::size_t MaxInputScriptBytes = 16u * 1024u * 1024u;

// Reads an input script whole into text; refuses a folder and anything above the cap.
std::string ReadInputScript(const std::string& path, std::string& text);

} // namespace App
