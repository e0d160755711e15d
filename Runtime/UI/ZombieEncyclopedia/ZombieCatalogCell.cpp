/*
 * Fills one pooled card of the catalogue grid and reports its clicks. Bind sets the shown and the
 * hidden state alike, because the card may have held another slot before, and the click handler
 * reads the index that the last Bind stored.
 */
#include "Runtime/UI/ZombieEncyclopedia/ZombieCatalogCell.h"

#include <string>

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Enemy/Encyclopedia/ZombieCatalogConfig.h"

namespace Runtime::UI::ZombieEncyclopedia {

void ZombieCatalogCell::Initialize(std::function<void(int)> select) {
    select_ = std::move(select);
    if (!Button) return;
    // Earlier handlers go first, so initializing a card again does not make one click select
    // twice.
    Button->OnClick().Clear();
    click_ = Button->OnClick().Add([this] {
        if (select_) select_(index_);
    });
}

void ZombieCatalogCell::Bind(const Enemy::Encyclopedia::ZombieCatalogEntry* entry, int entryIndex, bool known,
                             bool selected) {
    index_ = entryIndex;
    std::shared_ptr<const Engine::UI::Sprite> picture;
    // The portrait falls back to the illustration; an undiscovered zombie gets neither, so its
    // look is not given away.
    if (known && entry) picture = entry->Portrait ? entry->Portrait : entry->Illustration;
    const bool shown = picture != nullptr;
    if (Portrait) {
        Portrait->SetSprite(picture);
        Portrait->SetEnabled(shown);
    }
    if (UnknownPortrait) UnknownPortrait->GetGameObject().SetActive(!shown);
    // The question mark stands in on cards that have no UnknownPortrait image.
    if (Question) Question->GetGameObject().SetActive(!shown && !UnknownPortrait);
    if (Caption) Caption->SetText(known && entry ? entry->DisplayName : std::string("???"));
    if (Frame) Frame->SetSprite(selected ? SelectedFrame : NormalFrame);
    GetGameObject().SetName("CatalogCell " + std::to_string(entryIndex));
}

} // namespace Runtime::UI::ZombieEncyclopedia
