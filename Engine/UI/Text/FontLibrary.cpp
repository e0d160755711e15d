/*
 * Looks fonts up by name, trying the added ones before the built-in names. A built-in font is
 * loaded only once its name has matched, so an unknown name reads no font file.
 */
#include "Engine/UI/Text/FontLibrary.h"

#include "Engine/Core/Errors.h"

namespace Engine::UI {

void FontLibrary::Add(const std::string& name, std::shared_ptr<const Font> font) {
    if (!font) throw ArgumentNullError("font");
    if (name.empty()) throw ArgumentError("A font needs a name");
    fonts_[name] = std::move(font);
}

std::shared_ptr<const Font> FontLibrary::Find(const std::string& name) const {
    // Checked first, so a font added as "Regular" replaces the built-in one for that name.
    if (const auto it = fonts_.find(name); it != fonts_.end()) return it->second;
    for (FontRole role : {FontRole::Regular, FontRole::Medium, FontRole::Bold}) {
        static const char* const roleNames[] = {"Regular", "Medium", "Bold"};
        // The name table is indexed by the enum's value and must keep the order of FontRole.
        if (name == roleNames[static_cast<int>(role)]) return Font::Default(role);
    }
    // Face names of the built-ins are known without loading them.
    if (name == "DejaVu Sans") return Font::Default(FontRole::Regular);
    if (name == "DejaVu Sans Medium") return Font::Default(FontRole::Medium);
    if (name == "DejaVu Sans Bold") return Font::Default(FontRole::Bold);
    return nullptr;
}

} // namespace Engine::UI
