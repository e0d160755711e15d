#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Engine::UI {

// Finds font files by name at run time: in folders added by the game (its content's
// "Fonts" folder first), then in the system's font folders where the Debian packages
// fonts-dejavu-core and fonts-wqy-microhei put them.
class FontLocator {
public:
    static std::vector<std::string> SearchDirectories();
    // Searched before the built-in folders, most recently added first.
    static void AddSearchDirectory(const std::string& directory);
    static void ResetSearchDirectories();

    static std::optional<std::string> TryFind(const std::string& fileName);
    // Throws IoError naming the file, the folders searched and the package that provides it.
    static std::string Find(const std::string& fileName);
};

} // namespace Engine::UI
