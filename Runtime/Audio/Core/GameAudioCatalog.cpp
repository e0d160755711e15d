/*
 * Turns the catalogue's JSON into sound events with ready-made clips. Load walks the Events array,
 * ReadEvent reads one entry and brings its numbers into range, and ReadRecipe parses each clip's
 * recipe, calling itself for layers, before SoundSynthesizer makes the clip. Each field is read
 * with the new object's own initial value as the fallback. Errors go to the load context with a
 * description of the place, which grows on the way down.
 */
#include "Runtime/Audio/Core/GameAudioCatalog.h"

#include <algorithm>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/JsonFields.h"
#include "Runtime/Audio/Core/SoundRecipe.h"
#include "Runtime/Audio/Core/SoundSynthesizer.h"

namespace Runtime::Audio {
namespace {

using nlohmann::json;

// The where text is extended at each level, so a fault in a nested recipe reads like "event 3 clip
// 0 layer 1".
SoundRecipe ReadRecipe(const json& data, const std::string& where, Engine::AssetLoadContext& context) {
    if (!data.is_object()) context.Fail(where + " must be an object");
    SoundRecipe r;
    r.Synth = Engine::ReadString(data, "Synth", r.Synth, context);
    r.Length = Engine::ReadFloat(data, "Length", r.Length, context);
    r.Pitch = Engine::ReadFloat(data, "Pitch", r.Pitch, context);
    r.PitchEnd = Engine::ReadFloat(data, "PitchEnd", r.PitchEnd, context);
    r.Decay = Engine::ReadFloat(data, "Decay", r.Decay, context);
    r.Brightness = std::clamp(Engine::ReadFloat(data, "Brightness", r.Brightness, context), 0.0f, 1.0f);
    r.Shimmer = std::clamp(Engine::ReadFloat(data, "Shimmer", r.Shimmer, context), 0.0f, 1.0f);
    r.Count = std::max(Engine::ReadInt(data, "Count", r.Count, context), 0);
    r.Spacing = std::max(Engine::ReadFloat(data, "Spacing", r.Spacing, context), 0.0f);
    r.Seed = Engine::ReadInt(data, "Seed", r.Seed, context);
    r.Delay = std::max(Engine::ReadFloat(data, "Delay", r.Delay, context), 0.0f);
    r.Gain = std::max(Engine::ReadFloat(data, "Gain", r.Gain, context), 0.0f);
    if (const json* notes = Engine::ReadArray(data, "Notes", context)) {
        for (const json& note : *notes) {
            if (!note.is_number()) context.Fail(where + ": Notes must hold numbers");
            r.Notes.push_back(note.get<float>());
        }
    }
    if (const json* layers = Engine::ReadArray(data, "Layers", context)) {
        for (std::size_t i = 0; i < layers->size(); ++i) {
            r.Layers.push_back(ReadRecipe((*layers)[i], where + " layer " + std::to_string(i), context));
        }
    }
    // Applies at every depth, because layers come through here too: a layer needs a Synth or
    // Layers of its own just as the top recipe does.
    if (r.Synth.empty() && r.Layers.empty()) context.Fail(where + " names no Synth and has no Layers");
    return r;
}

std::shared_ptr<SoundEvent> ReadEvent(const json& data, std::size_t index, Engine::AssetLoadContext& context) {
    const std::string where = "event " + std::to_string(index);
    if (!data.is_object()) context.Fail(where + " must be an object or null");
    auto e = std::make_shared<SoundEvent>();
    e->Id = Engine::ReadString(data, "Id", e->Id, context);
    // Messages name the event by its id when it has one and by its index in the array otherwise.
    const std::string named = e->Id.empty() ? where : "event '" + e->Id + "'";
    const std::string bus = Engine::ReadString(data, "Bus", std::string(ToString(e->Bus)), context);
    const auto parsed = ParseAudioBus(bus);
    // Fail must not return here, since the next line dereferences parsed.
    if (!parsed) context.Fail(named + " has the unknown bus '" + bus + "'");
    e->Bus = *parsed;
    e->Volume = std::clamp(Engine::ReadFloat(data, "Volume", e->Volume, context), 0.0f, 1.0f);
    e->Loop = Engine::ReadBool(data, "Loop", e->Loop, context);
    e->Spatial = Engine::ReadBool(data, "Spatial", e->Spatial, context);
    e->MinDistance = std::max(Engine::ReadFloat(data, "MinDistance", e->MinDistance, context), 0.0f);
    // MinDistance is already clamped by now and serves as the floor: a minimum of 5 with a maximum
    // of 3 gives 5 for both.
    e->MaxDistance = std::max(Engine::ReadFloat(data, "MaxDistance", e->MaxDistance, context), e->MinDistance);
    e->Priority = std::clamp(Engine::ReadInt(data, "Priority", e->Priority, context), 0, 256);
    // With a limit of 0 the service would refuse every play of the event, because its count of
    // matching voices is always at least 0.
    e->VoiceLimit = std::max(Engine::ReadInt(data, "VoiceLimit", e->VoiceLimit, context), 1);
    e->Cooldown = std::max(Engine::ReadFloat(data, "Cooldown", e->Cooldown, context), 0.0f);
    e->RandomPitch = Engine::ReadBool(data, "RandomPitch", e->RandomPitch, context);
    if (const json* clips = Engine::ReadArray(data, "Clips", context)) {
        for (std::size_t i = 0; i < clips->size(); ++i) {
            // Clips are named by id and position, such as "event 2/0" for the first clip of an
            // event without an id.
            const std::string clipName = (e->Id.empty() ? where : e->Id) + "/" + std::to_string(i);
            const SoundRecipe recipe = ReadRecipe((*clips)[i], named + " clip " + std::to_string(i), context);
            try {
                e->Clips.push_back(SoundSynthesizer::Make(clipName, recipe));
            } catch (const std::exception& error) {
                // Passes the synthesizer's message on with the event and clip it belongs to.
                context.Fail(named + " clip " + std::to_string(i) + ": " + error.what());
            }
        }
    }
    return e;
}

} // namespace

void GameAudioCatalog::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    Events.clear();
    const json* events = Engine::ReadArray(data, "Events", context);
    if (!events) return;
    std::set<std::string, std::less<>> ids;
    for (std::size_t i = 0; i < events->size(); ++i) {
        const json& entry = (*events)[i];
        if (entry.is_null()) {
            // A null keeps its slot, so positions in Events match those in the file and in the
            // error messages.
            Events.push_back(nullptr);
            continue;
        }
        auto e = ReadEvent(entry, i, context);
        // The insert reports false when the id is already in the set. Events without an id skip
        // the test, so several of them may stand side by side.
        if (!e->Id.empty() && !ids.insert(e->Id).second) context.Fail("the id '" + e->Id + "' is used twice");
        Events.push_back(std::move(e));
    }
}

void RegisterAudioConfigTypes(Engine::AssetTypeRegistry& registry) {
    if (!registry.Contains(GameAudioCatalog::ResourceName)) {
        registry.Register<GameAudioCatalog>(GameAudioCatalog::ResourceName);
    }
}

} // namespace Runtime::Audio
