/*
 * Maps names to shared sprites, checking them on the way in so that a stored entry is never null
 * or nameless.
 */
#include "Engine/UI/SpriteRegistry.h"

#include "Engine/Core/Errors.h"

namespace Engine::UI {

void SpriteRegistry::Add(std::shared_ptr<const Sprite> sprite) {
    if (!sprite) throw ArgumentNullError("sprite");
    if (sprite->Name().empty()) throw ArgumentError("A registered sprite needs a name");
    // std::move is only a cast here; the pointer is emptied by the assignment, after its name was
    // read.
    sprites_[sprite->Name()] = std::move(sprite);
}

std::shared_ptr<const Sprite> SpriteRegistry::Find(const std::string& name) const {
    const auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(sprites_.size());
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, sprite] : sprites_) names.push_back(name);
    return names;
}

} // namespace Engine::UI
