/*
 * Sends save reports to the engine log, keeping the building of the text apart from the logging.
 */
#pragma once
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveDiagnostics.h"

namespace Infrastructure::Services::PlayerSaves {

// One engine log line per report:
// [SAVE][Error][SAVE_LOAD_FAILED] path="..." message exception="Type: text"
class EnginePlayerSaveDiagnostics final : public IPlayerSaveDiagnostics {
public:
    void Report(PlayerSaveDiagnosticSeverity severity, const std::string& code, const std::string& message,
                const std::string& path, const std::exception* error) override;

    // Static and without logging, so the text can be built with no instance; a null error just
    // leaves out the exception part.
    static std::string FormatLine(PlayerSaveDiagnosticSeverity severity, const std::string& code,
                                  const std::string& message, const std::string& path, const std::exception* error);
};

} // namespace Infrastructure::Services::PlayerSaves
