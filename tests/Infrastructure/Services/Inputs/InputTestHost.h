#pragma once
#include <memory>

#include "Engine/Host.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/ScriptedInputBackend.h"
#include "Engine/Platform/Application.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"

// A host whose input comes from a script; the desktop pointer starts and ends clean.
class InputTestHost {
public:
    InputTestHost() {
        Infrastructure::Services::Inputs::DesktopPointer::Shutdown();
        Engine::InputSystem::Install(host, script);
    }
    ~InputTestHost() { Infrastructure::Services::Inputs::DesktopPointer::Shutdown(); }

    // The frame the next Frame() replays, for scripting events into it.
    int Next() const { return script->NextFrame(); }
    void Frame() { host.Step(1.0f / 60.0f); }
    Engine::Application& App() { return host.Get<Engine::Application>(); }

    Engine::Host host;
    std::shared_ptr<Engine::ScriptedInputBackend> script = std::make_shared<Engine::ScriptedInputBackend>();
};
