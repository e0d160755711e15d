/*
 * Runs the zombie encyclopedia: a scrolling grid of cards beside a pane with the selected zombie's
 * details. Open takes the modal scopes, settles the selection, then sizes the grid and fills it. A
 * pool of cards covers the rows around the viewport, and scrolling rebinds these cards to other
 * slots instead of creating more. Clicks, new discoveries and size changes end in RefreshCells,
 * which draws from selected_ and the scroll position. The close button and Escape leave by opening
 * the main window.
 */
#include "Runtime/UI/ZombieEncyclopedia/ZombieEncyclopediaWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Input/Input.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Controls/ScrollRect.h"
#include "Engine/UI/Controls/Scrollbar.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Enemy/Encyclopedia/ZombieCatalogConfig.h"
#include "Runtime/Enemy/Encyclopedia/ZombieDiscoveryService.h"
#include "Runtime/Localization/TextFormat.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/ZombieEncyclopedia/ZombieCatalogCell.h"
#include "Runtime/UI/ZombieEncyclopedia/ZombieCatalogDetails.h"

namespace Runtime::UI::ZombieEncyclopedia {

namespace {

Engine::UI::Color ToColor(const glm::vec4& c) { return {c.r, c.g, c.b, c.a}; }

// Rounds up: 7 slots in 3 columns need (7 + 2) / 3 = 3 rows, and 0 slots need none.
int RowCount(int slots, int columns) { return columns < 1 ? 0 : (slots + columns - 1) / columns; }

} // namespace

void ZombieEncyclopediaWindow::Construct(Enemy::Encyclopedia::ZombieDiscoveryService* discovery,
                                         Windows::IWindowsController* windows, Environment::IGameClock* clock,
                                         Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
                                         Infrastructure::Services::Inputs::ICursorLockService* cursor) {
    discovery_ = discovery;
    windows_ = windows;
    clock_ = clock;
    controls_ = controls;
    cursor_ = cursor;
}

int ZombieEncyclopediaWindow::VisibleSlotCount() const { return Catalog ? Catalog->VisibleSlotCount() : 0; }

const Enemy::Encyclopedia::ZombieCatalogEntry* ZombieEncyclopediaWindow::EntryAt(int index) const {
    // Also covers the -1 of "no selection"; callers pass the null on and get the unknown look.
    if (!Catalog || index < 0 || index >= static_cast<int>(Catalog->Entries.size())) return nullptr;
    return &Catalog->Entries[static_cast<std::size_t>(index)];
}

bool ZombieEncyclopediaWindow::IsKnown(const Enemy::Encyclopedia::ZombieCatalogEntry* entry) const {
    if (!entry || !entry->Template || !discovery_) return false;
    const std::string id = entry->Id();
    // An entry without an id cannot be looked up, so it counts as undiscovered.
    return !id.empty() && discovery_->IsDiscovered(id);
}

std::vector<ZombieCatalogCell*> ZombieEncyclopediaWindow::Cells() const {
    std::vector<ZombieCatalogCell*> live;
    for (const auto& cell : cells_)
        if (ZombieCatalogCell* c = cell.GetLive()) live.push_back(c);
    return live;
}

Engine::UI::RectTransform* ZombieEncyclopediaWindow::ViewportRect() const {
    if (!CatalogScroll) return nullptr;
    // A scroll area without a viewport of its own is measured by its own rectangle.
    if (Engine::UI::RectTransform* viewport = CatalogScroll->Viewport()) return viewport;
    return CatalogScroll->GetGameObject().GetComponent<Engine::UI::RectTransform>();
}

void ZombieEncyclopediaWindow::FirstOpening() {
    // Open runs many times, but the button and scroll handlers are to be added once.
    if (initialized_) return;
    initialized_ = true;
    if (CloseButton) closeClick_ = CloseButton->OnClick().Add([this] { CloseToGame(); });
    // Not forced: a scroll that stays within the same first row leaves the cards as they are.
    if (CatalogScroll) scrolled_ = CatalogScroll->OnValueChanged().Add([this](glm::vec2) { RefreshCells(false); });
    if (Catalog) {
        // Content checks every entry at load; one built in code may still lack its zombie.
        for (std::size_t i = 0; i < Catalog->Entries.size(); ++i) {
            // The insert succeeds once per index, so an entry without a template is warned about a
            // single time.
            if (Catalog->Entries[i].Template || !warnedEntries_.insert(static_cast<int>(i)).second) continue;
            Engine::Log::Warning("[ZombieEncyclopediaWindow] Catalogue entry " + std::to_string(i) +
                                 " names no zombie template; it shows as undiscovered.");
        }
    }
}

void ZombieEncyclopediaWindow::Open() {
    FirstOpening();
    WindowBase::Open();
    GetRoot().GetTransform().SetAsLastSibling();
    scopes_.TakeModal(clock_, this, controls_, cursor_);
    // Open may be called on a window that is already open; dropping the old subscription first
    // leaves just one.
    discoveries_.Reset();
    if (discovery_) discoveries_ = discovery_->Changed.Add([this] { Refresh(); });

    const int slots = VisibleSlotCount();
    // The last selection is kept between openings while its slot exists. Otherwise the first
    // discovered entry is chosen, and failing that slot 0, if there is one.
    if (selected_ < 0 || selected_ >= slots) {
        selected_ = -1;
        if (Catalog) {
            for (std::size_t i = 0; i < Catalog->Entries.size(); ++i) {
                if (!IsKnown(&Catalog->Entries[i])) continue;
                selected_ = static_cast<int>(i);
                break;
            }
        }
        if (selected_ < 0 && slots > 0) selected_ = 0;
    }
    // Brings the layout up to date, so that ResizeGrid measures the viewport as it is now that the
    // panel is active.
    Engine::UI::Canvas::ForceUpdateCanvases();
    ResizeGrid();
    Refresh();
}

// Reached from Close, OnDisable and OnDestroy, so it may run several times for one closing; the
// leases are still given back once.
void ZombieEncyclopediaWindow::Release() {
    discoveries_.Reset();
    scopes_.ReleaseModal();
}

void ZombieEncyclopediaWindow::Close() {
    Release();
    WindowBase::Close();
}

// Covers a window that is switched off without Close, which would otherwise leave the simulation
// stopped and the controls locked.
void ZombieEncyclopediaWindow::OnDisable() { Release(); }

void ZombieEncyclopediaWindow::OnDestroy() {
    Release();
    closeClick_.Reset();
    scrolled_.Reset();
}

void ZombieEncyclopediaWindow::LateUpdate() {
    if (!IsOpen() || !Catalog) return;
    if (const Engine::UI::RectTransform* viewport = ViewportRect()) {
        const glm::vec2 size = viewport->Size();
        // Half a unit of tolerance ignores rounding noise; a larger change in either direction
        // lays the grid out again.
        if (std::abs(size.x - lastWidth_) > 0.5f || std::abs(size.y - lastHeight_) > 0.5f) ResizeGrid();
    }
    if (Engine::Input::TakeKeyDown(Engine::KeyCode::Escape)) CloseToGame();
}

void ZombieEncyclopediaWindow::SelectEntry(int index) {
    if (index < 0 || !Catalog || index >= VisibleSlotCount()) return;
    selected_ = index;
    RefreshDetails();
    // Forced, because the first row has not changed and the selected frame must still move to
    // another card.
    RefreshCells(true);
}

void ZombieEncyclopediaWindow::CloseToGame() {
    // The controller closes its other windows when it opens one, so this window's Close, and with
    // it the release of the scopes, is reached from there.
    if (windows_) windows_->Open<Windows::MainWindow>();
}

void ZombieEncyclopediaWindow::Refresh() {
    int known = 0;
    if (Catalog)
        for (const auto& entry : Catalog->Entries) known += IsKnown(&entry) ? 1 : 0;
    const int slots = VisibleSlotCount();
    if (Progress) Progress->SetText(Localization::TextFormat::Of("Открыто {0} из {1}", known, slots));
    if (EmptyMessage) EmptyMessage->SetActive(slots == 0);
    RefreshDetails();
    RefreshCells(true);
}

void ZombieEncyclopediaWindow::RefreshDetails() {
    const Enemy::Encyclopedia::ZombieCatalogEntry* entry = EntryAt(selected_);
    const ZombieCatalogDetails details = ZombieCatalogDetails::From(entry, IsKnown(entry));
    if (NameText) NameText->SetText(details.Name);
    if (FeatureText) FeatureText->SetText(details.Feature);
    if (NoteText) {
        NoteText->SetText(details.Note);
        NoteText->SetColor(ToColor(details.NoteInk));
    }
    if (HealthText) HealthText->SetText(details.Health);
    if (DamageText) DamageText->SetText(details.Damage);
    if (IntervalText) IntervalText->SetText(details.Interval);
    if (SpeedText) SpeedText->SetText(details.Speed);
    if (Illustration) {
        Illustration->SetSprite(details.Illustration);
        Illustration->SetEnabled(details.Illustration != nullptr);
    }
    // A discovered zombie without an illustration gets the unknown image as well, but not the
    // hint.
    if (UnknownImage) UnknownImage->SetActive(!details.Known || !details.Illustration);
    if (UnknownHint) UnknownHint->SetActive(!details.Known);
    if (NotePaper) {
        NotePaper->SetSprite(details.NotePaper ? details.NotePaper : DefaultNotePaper);
        NotePaper->SetColor(ToColor(details.NoteTint));
        NotePaper->GetTransform().SetLocalEulerAngles({0, 0, details.NoteAngle});
    }
}

void ZombieEncyclopediaWindow::ResizeGrid() {
    Engine::UI::RectTransform* viewport = ViewportRect();
    Engine::UI::RectTransform* content = CatalogScroll ? CatalogScroll->Content() : nullptr;
    if (!viewport || !content) return;
    const glm::vec2 size = viewport->Size();
    lastWidth_ = size.x;
    lastHeight_ = size.y;
    // A row of n cards has n - 1 gaps, so one gap is added to let each card count as a full pitch.
    // If Gap were 20 and ColumnPitch 160, a width of 620 would give 640 / 160 = 4 columns. The
    // lower bound of 1 also keeps the division below from dividing by zero.
    columns_ = std::clamp(static_cast<int>(std::floor((size.x + Gap) / ColumnPitch)), 1, MaxColumns);
    // The cards share what the gaps leave, so a row fills the viewport: with those numbers, (620 -
    // 60) / 4 = 140.
    cellWidth_ = (size.x - static_cast<float>(columns_ - 1) * Gap) / static_cast<float>(columns_);

    const int slots = VisibleSlotCount();
    // The last row needs no gap below it. Without rows the sum is -Gap, which the max turns into
    // 0.
    const float contentHeight = std::max(0.0f, static_cast<float>(RowCount(slots, columns_)) * RowPitch - Gap);
    content->SetSizeDelta({0.0f, contentHeight});
    if (Engine::UI::Scrollbar* bar = CatalogScroll->VerticalScrollbar()) {
        // The handle's size is the visible share of the content: 400 of 1000 gives 0.4. One unit
        // of slack keeps the bar away when the two heights differ by rounding alone.
        const bool shown = contentHeight > size.y + 1.0f;
        bar->GetGameObject().SetActive(shown);
        bar->SetSize(shown ? size.y / contentHeight : 1.0f);
    }

    const int visibleRows = static_cast<int>(std::ceil(size.y / RowPitch));
    // Scrolling can cut a row at the top and at the bottom, hence two spare rows. If RowPitch were
    // 200, a height of 500 would give 3 visible rows, and with 4 columns 4 * (3 + 2) = 20 cards,
    // or fewer when there are fewer slots.
    const int poolSize = std::min(slots, columns_ * (visibleRows + 2));
    if (CellTemplate) {
        Engine::Scene* scene = GetGameObject().GetScene();
        // The pool grows but is not cut back; after a shrink, surplus cards are bound to rows
        // further down or hidden.
        while (static_cast<int>(cells_.size()) < poolSize && scene) {
            Engine::GameObject& copy = CellTemplate->Instantiate(*scene, &content->GetTransform());
            auto* cell = copy.GetComponent<ZombieCatalogCell>();
            if (!cell) {
                Engine::Log::Error("[ZombieEncyclopediaWindow] The card template '" + CellTemplate->Name() +
                                   "' has no ZombieCatalogCell; no cards are shown.");
                Engine::Destroy(copy);
                // Further copies would lack the component too, and as cells_ would not grow, the
                // loop would not end.
                break;
            }
            cell->Initialize([this](int index) { SelectEntry(index); });
            cells_.emplace_back(cell);
        }
    }
    firstRow_ = -1;
    RefreshCells(true);
}

void ZombieEncyclopediaWindow::RefreshCells(bool force) {
    if (columns_ < 1 || !Catalog || !CatalogScroll) return;
    const Engine::UI::RectTransform* content = CatalogScroll->Content();
    if (!content) return;
    const int slots = VisibleSlotCount();
    const int lastRow = std::max(0, RowCount(slots, columns_) - 1);
    // The content moves up as the list scrolls down, so its y is the height scrolled past: 450
    // with a RowPitch of 200 would give row 2. The clamp holds an overscroll at either end to an
    // existing row.
    const int row = std::clamp(static_cast<int>(std::floor(content->AnchoredPosition().y / RowPitch)), 0, lastRow);
    if (!force && row == firstRow_) return;
    firstRow_ = row;

    int k = 0;
    for (const auto& weak : cells_) {
        ZombieCatalogCell* cell = weak.GetLive();
        // The first card takes the first slot of the row: row 2 of 4 columns starts at slot 8.
        // Counting happens before the test for a destroyed card, so the cards after it keep their
        // places.
        const int idx = k++ + row * columns_;
        if (!cell) continue;
        const bool active = idx < slots;
        cell->GetGameObject().SetActive(active);
        if (!active) continue;
        if (auto* rect = cell->GetGameObject().GetComponent<Engine::UI::RectTransform>()) {
            // Anchored and pivoted at the content's top left corner, so x grows to the right and y
            // is negative going down. Slot 9 in 4 columns lands in column 1, row 2.
            rect->SetAnchors({0, 1}, {0, 1});
            rect->SetPivot({0, 1});
            rect->SetSizeDelta({cellWidth_, CellHeight});
            rect->SetAnchoredPosition({(cellWidth_ + Gap) * static_cast<float>(idx % columns_),
                                       -static_cast<float>(idx / columns_) * RowPitch});
        }
        const Enemy::Encyclopedia::ZombieCatalogEntry* entry = EntryAt(idx);
        cell->Bind(entry, idx, IsKnown(entry), idx == selected_);
    }
}

} // namespace Runtime::UI::ZombieEncyclopedia
