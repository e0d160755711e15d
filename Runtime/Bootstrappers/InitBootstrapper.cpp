#include "Runtime/Bootstrappers/InitBootstrapper.h"

#include <memory>

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Infrastructure/Services/SceneLoaders/DefaultSceneLoader.h"
#include "Runtime/Curtain/SceneLoadCurtain.h"

namespace Runtime::Bootstrappers {

using Infrastructure::Services::SceneLoaders::DefaultSceneLoader;
using Infrastructure::Services::SceneLoaders::SceneName;

void InitBootstrapper::Construct(Curtain::SceneLoadCurtain& curtain) { curtain_ = &curtain; }

void InitBootstrapper::Start() {
    // The scenes that hold this one load the next, even when injection failed.
    const DefaultSceneLoader loader(GetGameObject().GetScene()->Manager());
    std::shared_ptr<Engine::AsyncOperation> load = loader.LoadScene(SceneName::Gameplay);
    load->SetAllowSceneActivation(false);
    if (curtain_ == nullptr) {
        // Never hold start-up on a missing curtain.
        Engine::Log::Error("InitBootstrapper has no SceneLoadCurtain; activating the scene without it.");
        load->SetAllowSceneActivation(true);
        return;
    }
    // A curtain destroyed before its fade ends (the app quitting) still lets the scene
    // activate, but the log must not claim the curtain finished.
    const Engine::WeakRef<Curtain::SceneLoadCurtain> curtain(curtain_);
    curtain_->Run()->SubscribeOnReady([load, curtain] {
        const Curtain::SceneLoadCurtain* faded = curtain.Get();
        if (faded != nullptr && faded->FadeFinished()) {
            Engine::Log::Info("Loading curtain done; activating scene '" + load->SceneName() + "'");
        }
        load->SetAllowSceneActivation(true);
    });
}

} // namespace Runtime::Bootstrappers
