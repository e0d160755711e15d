/*
 * Sets up a small world for gameplay tests: construction resets process-wide state, installs
 * scripted input, then registers and loads a scene that holds one listener. A test adds objects
 * and colliders to that scene, schedules keys against the next frame number and advances the host
 * in fixed steps. The two input fakes stand apart from the world; code under test reads them
 * through their interfaces, and for presses, look and taps the read itself clears the pending
 * value.
 */
#pragma once
// A headless host with one live scene for gameplay behaviours: a floor, a listener, a
// sound service that counts what played, scripted keys, and small fakes of the input
// and the world-tap input. Header only: the tests that use it link the game.
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioListener.h"
#include "Engine/Host.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/ScriptedInputBackend.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Support/TestBackends.h"
#include "Infrastructure/Services/Inputs/IResettableInput.h"
#include "Infrastructure/Services/Inputs/IWorldTapInput.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Audio/Core/GameAudioCatalog.h"
#include "Runtime/Audio/Core/GameAudioMix.h"
#include "Runtime/Audio/Core/GameAudioService.h"
#include "Runtime/Audio/Core/SoundEvent.h"

namespace TestSupport {

// Input whose values the test sets; presses last one frame unless held.
struct FakeInput : Infrastructure::Services::Inputs::IInput {
    glm::vec2 move{0.0f};
    glm::vec2 look{0.0f};
    bool running = false;
    bool jump = false;
    bool interact = false;
    bool use = false;
    // -1 means nothing is selected; 0 is a real slot, hence the >= 0 test below.
    int slot = -1;
    int lookReads = 0;

    glm::vec2 Move() override { return move; }
    // Hands over the whole pending delta and zeroes it, so a second read gets no motion until the
    // test sets look again. Move, by contrast, keeps its value.
    glm::vec2 Look() override {
        ++lookReads;
        const glm::vec2 value = look;
        look = glm::vec2(0.0f);
        return value;
    }
    bool IsRunning() override { return running; }
    bool JumpPressed() override { return Take(jump); }
    bool IsEPressed() override { return Take(interact); }
    bool IsInventoryPressed() override { return false; }
    bool IsMenuPressed() override { return false; }
    bool IsLeftMouseButtonPressed() override { return Take(use); }
    bool HasSelectedInventorySlot() override { return slot >= 0; }
    // Asking whether a slot is selected leaves it pending; this call takes it. With slot = 2, the
    // first call returns 2, after which the check is false and another call returns -1.
    int SelectedInventorySlot() override {
        const int value = slot;
        slot = -1;
        return value;
    }

private:
    // Takes the flag by reference so the member itself is cleared: the first reader sees the
    // press, later readers do not, and an unread press stays pending.
    static bool Take(bool& flag) {
        const bool value = flag;
        flag = false;
        return value;
    }
};

// World taps the test queues; each is consumed once.
struct FakeWorldTaps : Infrastructure::Services::Inputs::IWorldTapInput, Infrastructure::Services::Inputs::IResettableInput {
    // One pending event of each kind, not a queue: a second Press before the first is consumed
    // overwrites its position.
    bool press = false, release = false, cancel = false;
    glm::vec2 pressAt{0.0f}, releaseAt{0.0f};
    int resets = 0;

    void Press(glm::vec2 at) { press = true; pressAt = at; }
    void Release(glm::vec2 at) { release = true; releaseAt = at; }

    bool TryConsumeWorldPress(glm::vec2& screenPosition) override {
        // With nothing pending, the caller's position is left untouched.
        if (!press) return false;
        press = false;
        screenPosition = pressAt;
        return true;
    }
    bool TryConsumeWorldRelease(glm::vec2& screenPosition) override {
        if (!release) return false;
        release = false;
        screenPosition = releaseAt;
        return true;
    }
    bool TryConsumeWorldCancel() override {
        const bool value = cancel;
        cancel = false;
        return value;
    }
    void ResetInput() override {
        ++resets;
        // The stored positions may stay, since they are handed out only after a new Press or
        // Release has replaced them.
        press = release = cancel = false;
    }
};

class GameplayWorld {
public:
    static constexpr float Dt = 1.0f / 60.0f;

    GameplayWorld() {
        // Statics outlive a world, so whatever ran earlier in the process must be cleared before
        // the host and scene are built.
        ResetStatics();
        Engine::Layers::ResetToDefaults();
        keys = std::make_shared<Engine::ScriptedInputBackend>();
        Engine::InputSystem::Install(host, keys);
        host.Scenes().Register("Garden", [this](Engine::Scene& built) {
            built.CreateGameObject("Ears").AddComponent<Engine::AudioListener>();
        });
        host.Scenes().LoadScene("Garden");
        // Read once here; a later scene load does not update this pointer.
        scene = host.Scenes().ActiveScene();
    }
    // The body runs before the members are destroyed, so the statics are reset while the host
    // still exists.
    virtual ~GameplayWorld() { ResetStatics(); }

    static void ResetStatics() {
        Runtime::Audio::GameAudio::Reset();
        Runtime::Audio::GameAudioMix::Reset();
        Engine::AudioListener::ResetStatics();
        Engine::Time::SetTimeScale(1.0f);
    }

    // A sound service that knows these ids, booted past the scene-load guard.
    void RecordSounds(std::initializer_list<const char*> ids) {
        auto catalog = std::make_shared<Runtime::Audio::GameAudioCatalog>();
        for (const char* id : ids) {
            auto event = std::make_shared<Runtime::Audio::SoundEvent>();
            event->Id = id;
            // No cooldown and a high voice limit let a test count repeated plays of one id in
            // quick succession.
            event->Cooldown = 0.0f;
            event->VoiceLimit = 64;
            // 80 samples at a rate of 8000 last 10 ms, less than one 60 Hz frame.
            std::vector<float> samples(80, 0.1f);
            event->Clips.push_back(Engine::AudioClip::Create(id, 1, 8000, std::move(samples)));
            catalog->Events.push_back(event);
        }
        // Placed in the persistent scene, so the service does not belong to the garden scene.
        Engine::GameObject& object = host.Scenes().PersistentScene().CreateGameObject("Game Audio");
        sounds = &object.AddComponent<Runtime::Audio::GameAudioService>();
        sounds->Initialize(catalog);
        // 24 frames of 1/60 s advance the host by 0.4 s.
        Frames(24);
    }
    // Also 0 when RecordSounds has not been called.
    int Played(const std::string& id) const { return sounds ? sounds->PlayedCount(id) : 0; }

    Engine::GameObject& Object(const std::string& name, const glm::vec3& position = glm::vec3(0.0f)) {
        Engine::GameObject& go = scene->CreateGameObject(name);
        go.GetTransform().SetPosition(position);
        return go;
    }
    Engine::BoxCollider& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f)) {
        return Object(name, position).AddComponent<Engine::BoxCollider>(size);
    }
    // A wide floor whose top is at y = 0.
    Engine::BoxCollider& Ground() { return Box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }

    void Frames(int count) { host.RunFrames(count, Dt); }
    // The frame the scripted keys will replay next.
    int NextFrame() const { return keys->NextFrame(); }

    TestSupport::PhysicsHost host;
    Engine::Scene* scene = nullptr;
    std::shared_ptr<Engine::ScriptedInputBackend> keys;
    Runtime::Audio::GameAudioService* sounds = nullptr;
};

} // namespace TestSupport
