#pragma once
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"

namespace Infrastructure::Services::Save {

// A participant captures into a scratch tree whose sections are all missing; only when it
// finished are the sections it wrote moved into the real tree, so one that throws halfway
// leaves the tree's sections as they were.
PlayerSaves::PlayerSaveData EmptySectionsTree();
// Moves every section present in the scratch tree into the tree, replacing the tree's.
void MoveCapturedSections(PlayerSaves::PlayerSaveData& scratch, PlayerSaves::PlayerSaveData& tree);

} // namespace Infrastructure::Services::Save
