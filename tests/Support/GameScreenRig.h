#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "Content/GameContent.h"
#include "Engine/Host.h"
#include "Support/ScreenRig.h"

namespace TestSupport {

// A screen rig whose host draws to the window, saves under `data` and has the game's
// content registered with its load hooks run, ready to load a scene. Null, with the reason
// in error, when no window opens. Reset the load hooks again after closing it.
inline std::unique_ptr<ScreenRig> OpenGameScreen(int width, int height, const std::filesystem::path& data,
                                                 std::string& error) {
    Engine::Host::ResetLoadHooksForTests();
    Engine::HostOptions options;
    options.DataDirectory = data.string();
    options.Headless = false;
    auto rig = ScreenRig::Open(width, height, options, error);
    if (!rig) return nullptr;
    Content::RegisterGameContent(rig->Host());
    Engine::Host::RunLoadHooks();
    return rig;
}

} // namespace TestSupport
