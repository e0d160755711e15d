#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/UI/Sprite.h"

namespace Engine::UI {

// Sprites by name, for config assets that name them ("UiArt/ButtonMask", "Icons/PeaShooter").
// Each sprite keeps its own 9-slice border; the registry only maps names.
class SpriteRegistry {
public:
    // Adds the sprite under its own name, replacing one of that name. A null sprite or an
    // empty name is an ArgumentError.
    void Add(std::shared_ptr<const Sprite> sprite);
    // Null when no sprite has the name.
    std::shared_ptr<const Sprite> Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return sprites_.count(name) != 0; }
    std::vector<std::string> Names() const;
    std::size_t Size() const { return sprites_.size(); }
    void Clear() { sprites_.clear(); }

private:
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
};

} // namespace Engine::UI
