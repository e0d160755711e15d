#pragma once
#include <memory>
#include <set>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Object.h"
#include "Runtime/UI/Windows/WindowBase.h"
#include "Runtime/UI/Windows/WindowScopes.h"

namespace Engine {
class Template;
}
namespace Engine::UI {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Sprite;
class TextLabel;
} // namespace Engine::UI
namespace Runtime::Enemy::Encyclopedia {
class ZombieCatalogConfig;
struct ZombieCatalogEntry;
class ZombieDiscoveryService;
} // namespace Runtime::Enemy::Encyclopedia
namespace Runtime::Environment {
class IGameClock;
}
namespace Infrastructure::Services::Inputs {
class IPlayerControlLockService;
class ICursorLockService;
} // namespace Infrastructure::Services::Inputs

namespace Runtime::UI::Windows {
class IWindowsController;
}

namespace Runtime::UI::ZombieEncyclopedia {

class ZombieCatalogCell;

// The book of met zombies: a scrolled grid of cards over the catalogue's slots and the details
// of the selected one. Only the cards that fit on screen plus two rows exist; scrolling rebinds
// them when the first visible row changes. A modal window: pause, control lock, cursor unlock.
class ZombieEncyclopediaWindow final : public Windows::WindowBase {
public:
    static constexpr float Gap = 12.0f;
    static constexpr float CellHeight = 256.0f;
    static constexpr float RowPitch = CellHeight + Gap;
    // The width a column needs, card and gap, to count.
    static constexpr float ColumnPitch = 190.0f;
    static constexpr int MaxColumns = 3;

    // Set by the scene builder; every view optional.
    std::shared_ptr<const Enemy::Encyclopedia::ZombieCatalogConfig> Catalog;
    Engine::UI::Button* CloseButton = nullptr;
    Engine::UI::ScrollRect* CatalogScroll = nullptr;
    // A template whose root holds a ZombieCatalogCell; the window keeps it for the cards it makes.
    std::shared_ptr<const Engine::Template> CellTemplate;
    Engine::UI::TextLabel* Progress = nullptr;
    Engine::UI::TextLabel* NameText = nullptr;
    Engine::UI::TextLabel* FeatureText = nullptr;
    Engine::UI::TextLabel* NoteText = nullptr;
    Engine::UI::TextLabel* HealthText = nullptr;
    Engine::UI::TextLabel* DamageText = nullptr;
    Engine::UI::TextLabel* IntervalText = nullptr;
    Engine::UI::TextLabel* SpeedText = nullptr;
    Engine::GameObject* UnknownImage = nullptr;
    Engine::GameObject* UnknownHint = nullptr;
    Engine::GameObject* EmptyMessage = nullptr;
    Engine::UI::Image* Illustration = nullptr;
    Engine::UI::Image* NotePaper = nullptr;
    std::shared_ptr<const Engine::UI::Sprite> DefaultNotePaper;

    // Each optional: without discoveries every entry is undiscovered; a missing lock or cursor
    // service skips that scope.
    void Construct(Enemy::Encyclopedia::ZombieDiscoveryService* discovery, Windows::IWindowsController* windows,
                   Environment::IGameClock* clock,
                   Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
                   Infrastructure::Services::Inputs::ICursorLockService* cursor);

    void Open() override;
    void Close() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void SelectEntry(int index);
    void CloseToGame();

    int SelectedIndex() const { return selected_; }
    int PooledCellCount() const { return static_cast<int>(cells_.size()); }
    int Columns() const { return columns_; }
    float CellWidth() const { return cellWidth_; }
    int FirstRow() const { return firstRow_; }
    // The pooled cards, live ones only.
    std::vector<ZombieCatalogCell*> Cells() const;
    const Windows::WindowScopes& Scopes() const { return scopes_; }

private:
    int VisibleSlotCount() const;
    const Enemy::Encyclopedia::ZombieCatalogEntry* EntryAt(int index) const;
    bool IsKnown(const Enemy::Encyclopedia::ZombieCatalogEntry* entry) const;
    void FirstOpening();
    void Release();
    void Refresh();
    void RefreshDetails();
    void ResizeGrid();
    void RefreshCells(bool force);
    Engine::UI::RectTransform* ViewportRect() const;

    Enemy::Encyclopedia::ZombieDiscoveryService* discovery_ = nullptr;
    Windows::IWindowsController* windows_ = nullptr;
    Environment::IGameClock* clock_ = nullptr;
    Infrastructure::Services::Inputs::IPlayerControlLockService* controls_ = nullptr;
    Infrastructure::Services::Inputs::ICursorLockService* cursor_ = nullptr;
    Windows::WindowScopes scopes_;
    Engine::Subscription discoveries_;
    Engine::Subscription scrolled_;
    Engine::Subscription closeClick_;

    std::vector<Engine::WeakRef<ZombieCatalogCell>> cells_;
    std::set<int> warnedEntries_;
    int selected_ = -1;
    int columns_ = 0;
    int firstRow_ = -1;
    float cellWidth_ = 0.0f;
    float lastWidth_ = 0.0f;
    float lastHeight_ = 0.0f;
    bool initialized_ = false;
};

} // namespace Runtime::UI::ZombieEncyclopedia
