#pragma once
#include <map>
#include <memory>
#include <string>

#include "Engine/UI/Text/Font.h"

namespace Engine::UI {

// Fonts by name, for config assets that name them. The built-in fonts answer to their
// role ("Regular", "Medium", "Bold") and to their face name ("DejaVu Sans Bold"); fonts
// added here answer to the name they were added under.
class FontLibrary {
public:
    void Add(const std::string& name, std::shared_ptr<const Font> font);
    // Null when the name is none of the above. Loading a built-in font may throw IoError.
    std::shared_ptr<const Font> Find(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<const Font>, std::less<>> fonts_;
};

} // namespace Engine::UI
