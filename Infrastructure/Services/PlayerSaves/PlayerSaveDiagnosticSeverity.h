/*
 * Ranks save diagnostics by severity, with higher numbers for graver ones.
 */
#pragma once

namespace Infrastructure::Services::PlayerSaves {

enum class PlayerSaveDiagnosticSeverity {
    Info = 0,
    Warning = 1,
    Error = 2,
};

} // namespace Infrastructure::Services::PlayerSaves
