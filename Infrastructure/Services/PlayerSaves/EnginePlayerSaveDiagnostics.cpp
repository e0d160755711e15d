/*
 * Turns a save report into one line of text and sends it to the engine log at the level matching
 * its severity. Blank codes and messages are replaced by fixed text, while a blank path or a null
 * error is left out.
 */
#include "Infrastructure/Services/PlayerSaves/EnginePlayerSaveDiagnostics.h"

#include <typeinfo>

#include "Engine/Core/Log.h"
#include "Engine/Core/TypeName.h"
#include "Infrastructure/Services/PlayerSaves/SaveText.h"

namespace Infrastructure::Services::PlayerSaves {
namespace {

const char* SeverityName(PlayerSaveDiagnosticSeverity severity) {
    switch (severity) {
    case PlayerSaveDiagnosticSeverity::Info: return "Info";
    case PlayerSaveDiagnosticSeverity::Warning: return "Warning";
    case PlayerSaveDiagnosticSeverity::Error: return "Error";
    }
    // Reached only by a value outside the enum; calling it Error agrees with the default branch in
    // Report.
    return "Error";
}

} // namespace

std::string EnginePlayerSaveDiagnostics::FormatLine(PlayerSaveDiagnosticSeverity severity, const std::string& code,
                                                    const std::string& message, const std::string& path,
                                                    const std::exception* error) {
    // An Error with blank code and path and the message "Disk full" gives: [SAVE][Error][UNKNOWN]
    // Disk full
    std::string line = "[SAVE][";
    line += SeverityName(severity);
    line += "][";
    line += IsBlankText(code) ? std::string("UNKNOWN") : code;
    line += "] ";
    if (!IsBlankText(path)) line += "path=\"" + path + "\" ";
    line += IsBlankText(message) ? std::string("No message.") : message;
    if (error != nullptr) {
        // typeid on the dereferenced pointer gives the dynamic type, so a std::runtime_error is
        // named as that and not as std::exception.
        line += " exception=\"" + Engine::ShortTypeName(typeid(*error)) + ": " + error->what() + "\"";
    }
    return line;
}

void EnginePlayerSaveDiagnostics::Report(PlayerSaveDiagnosticSeverity severity, const std::string& code,
                                         const std::string& message, const std::string& path,
                                         const std::exception* error) {
    const std::string line = FormatLine(severity, code, message, path, error);
    switch (severity) {
    case PlayerSaveDiagnosticSeverity::Info: Engine::Log::Info(line); break;
    case PlayerSaveDiagnosticSeverity::Warning: Engine::Log::Warning(line); break;
    default: Engine::Log::Error(line); break;
    }
}

} // namespace Infrastructure::Services::PlayerSaves
