#pragma once
#include <exception>
#include <string>

#include "Infrastructure/Services/PlayerSaves/PlayerSaveDiagnosticSeverity.h"

namespace Infrastructure::Services::PlayerSaves {

// Where the save services report loads, migrations, fall-backs and failures.
class IPlayerSaveDiagnostics {
public:
    virtual ~IPlayerSaveDiagnostics() = default;

    // error may be null.
    virtual void Report(PlayerSaveDiagnosticSeverity severity, const std::string& code, const std::string& message,
                        const std::string& path, const std::exception* error) = 0;
};

} // namespace Infrastructure::Services::PlayerSaves
