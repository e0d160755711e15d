/*
 * Gives physics tests a host with an empty scene and short helpers that place objects and boxes in
 * it and run frames. A fixture that overrides SetUp must call this one before using the helpers,
 * because scene is null until then.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "Engine/Host.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Support/TestBackends.h"

// A host with one empty live scene; objects added to it take part in physics at once.
class PhysicsTestWorld : public ::testing::Test {
protected:
    static constexpr float Dt = 1.0f / 60.0f;

    void SetUp() override {
        // Layers are reached through static calls, so a change made by one test could otherwise
        // show up in the next.
        Engine::Layers::ResetToDefaults();
        host.Scenes().Register("Physics", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Physics");
        scene = host.Scenes().ActiveScene();
        ASSERT_NE(scene, nullptr);
    }

    // Position and layer are set before the object is returned, so a component added by the caller
    // starts out with both in place.
    Engine::GameObject& Object(const std::string& name, const glm::vec3& position, int layer = 0) {
        Engine::GameObject& go = scene->CreateGameObject(name);
        go.GetTransform().SetPosition(position);
        go.SetLayer(layer);
        return go;
    }

    Engine::BoxCollider& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f),
                             int layer = 0) {
        return Object(name, position, layer).AddComponent<Engine::BoxCollider>(size);
    }

    // A wide static floor whose top is at y = 0.
    Engine::BoxCollider& Ground(float top = 0.0f) {
        // Boxes are placed by their centre and this one is 1 thick, so the centre lies 0.5 below
        // the wanted top.
        return Box("Ground", glm::vec3(0.0f, top - 0.5f, 0.0f), glm::vec3(100.0f, 1.0f, 100.0f));
    }

    void Frames(int count) { host.RunFrames(count, Dt); }

    TestSupport::PhysicsHost host;
    Engine::Scene* scene = nullptr;
};
