/*
 * Tells the caller of a recovery whether the run goes on or starts over.
 */
#pragma once

namespace Infrastructure::Services::PlayerSaves {

enum class DeathRecoveryOutcome {
    RestoredCheckpoint = 0,
    StartedNewGame = 1,
};

} // namespace Infrastructure::Services::PlayerSaves
