#pragma once
#include <functional>
#include <memory>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine::UI {
class Button;
class Image;
class Sprite;
class TextLabel;
} // namespace Engine::UI
namespace Runtime::Enemy::Encyclopedia {
struct ZombieCatalogEntry;
}

namespace Runtime::UI::ZombieEncyclopedia {

// One card of the encyclopedia's grid; pooled, so it is rebound to another slot as the grid scrolls.
class ZombieCatalogCell final : public Engine::Behaviour {
public:
    // Set by the scene builder; UnknownPortrait and Question optional.
    Engine::UI::Button* Button = nullptr;
    Engine::UI::Image* Portrait = nullptr;
    Engine::UI::Image* Frame = nullptr;
    Engine::UI::Image* UnknownPortrait = nullptr;
    Engine::UI::TextLabel* Caption = nullptr;
    Engine::UI::TextLabel* Question = nullptr;
    std::shared_ptr<const Engine::UI::Sprite> NormalFrame;
    std::shared_ptr<const Engine::UI::Sprite> SelectedFrame;

    // A click calls select with the slot the card shows at that moment.
    void Initialize(std::function<void(int)> select);
    void Bind(const Enemy::Encyclopedia::ZombieCatalogEntry* entry, int entryIndex, bool known, bool selected);

    int Index() const { return index_; }

private:
    std::function<void(int)> select_;
    int index_ = -1;
    Engine::Subscription click_;
};

} // namespace Runtime::UI::ZombieEncyclopedia
