/*
 * Plays catalogue sounds through two fixed pools of voices, one for one-shots and one for loops.
 * Initialize claims the facade's service slot, indexes the playable events by id and creates the
 * voices. Play filters a request, then finds or steals a one-shot voice; SetLoop starts a loop or
 * renews its lease. Update refreshes volumes, the listener and the indoor blend and lets go of
 * finished one-shots, while UpdateLoops fades out loops whose lease or owner has gone. The voices
 * and the index hold raw event pointers into the catalogue, which the service keeps alive.
 */
#include "Runtime/Audio/Core/GameAudioService.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/geometric.hpp>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/AudioLowPassFilter.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Maths.h"
#include "Engine/Platform/DefaultRandomValueSource.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Audio/Core/GameAudioCatalog.h"
#include "Runtime/Audio/Core/GameAudioMix.h"
#include "Runtime/Audio/Core/IndoorAudioZone.h"
#include "Runtime/Audio/Core/SoundEvent.h"

namespace Runtime::Audio {
namespace {

constexpr float OpenCutoffHz = 22000.0f;
// Fully indoors the cutoff is 22000 - 18800 = 3200 Hz and ambience plays at 1 - 0.76 = 0.24 of its
// level; at 0.5 per second the blend takes two seconds from end to end.
constexpr float IndoorCutoffDropHz = 18800.0f;
constexpr float IndoorAmbienceDrop = 0.76f;
constexpr float IndoorBlendPerSecond = 0.5f;
constexpr float LoopFadePerSecond = 2.0f;
constexpr float SilentGain = 0.001f;
constexpr double ListenerSearchSeconds = 1.0;

// Searching backwards from position 0 tests only the start of the id: "ui_x" matches, "x_ui_" does
// not. These sounds play through a listener pause.
bool IsMenuSound(const std::string& id) { return id.rfind("ui_", 0) == 0 || id == "game_lose"; }

bool IsActiveInScene(const Engine::Transform& owner) { return owner.GetGameObject().ActiveInHierarchy(); }


} // namespace

GameAudioService::GameAudioService() = default;
GameAudioService::~GameAudioService() = default;

void GameAudioService::Initialize(std::shared_ptr<const GameAudioCatalog> value, const GameAudioPlatform& given) {
    if (!value) throw Engine::ArgumentNullError("catalog");
    // The first service stays in charge; a second one destroys its own object before it registers
    // or creates any voices.
    if (GameAudioService* other = GameAudio::Service(); other && other != this) {
        Engine::Destroy(GetGameObject());
        return;
    }
    GameAudio::Register(this);
    catalog = std::move(value);
    events.clear();
    for (const auto& e : catalog->Events) {
        if (!e || e->Id.empty()) continue;
        const bool hasClip = std::any_of(e->Clips.begin(), e->Clips.end(), [](const auto& clip) { return clip != nullptr; });
        // An event without a usable clip is left out, so asking for it ends like an unknown id and
        // PickClip can count on at least one clip.
        if (hasClip) events.emplace(e->Id, e.get());
    }
    platform = given;
    random = platform.Random;
    if (!random) {
        // A fixed seed: the one system-seeded source is the platform's.
        ownRandom = std::make_unique<Engine::DefaultRandomValueSource>(0);
        random = ownRandom.get();
    }
    // A repeated Initialize keeps the existing pools instead of adding a second set.
    if (shots.empty()) CreateVoices();
    // Drops the subscription of an earlier Initialize, so a scene load is not handled twice.
    sceneLoaded.Reset();
    if (platform.Scenes) {
        sceneLoaded = platform.Scenes->SceneLoaded.Add(
            [this](Engine::Scene& scene, Engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    }
}

void GameAudioService::CreateVoices() {
    const auto make = [this](const std::string& name) {
        Engine::GameObject& child = GetGameObject().CreateChild(name);
        Voice voice;
        voice.Source = &child.AddComponent<Engine::AudioSource>();
        voice.Source->SetPlayOnAwake(false);
        voice.Filter = &child.AddComponent<Engine::AudioLowPassFilter>();
        // Stays off until Configure turns it on for an ambience sound.
        voice.Filter->SetEnabled(false);
        return voice;
    };
    for (int i = 0; i < OneShotCapacity; ++i) shots.push_back(make("Effect " + std::to_string(i)));
    for (int i = 0; i < LoopCapacity; ++i) loops.push_back(make("Loop " + std::to_string(i)));
}

const SoundEvent* GameAudioService::FindEvent(const std::string& id) const {
    const auto it = events.find(id);
    return it == events.end() ? nullptr : it->second;
}

Engine::AudioListener* GameAudioService::Listener() const { return listener.GetLive(); }

bool GameAudioService::IsAudibleAt(const SoundEvent& e, const glm::vec3& position) const {
    const Engine::AudioListener* ears = Listener();
    // Without a listener there is no distance to measure, so the sound counts as audible, as a
    // non-spatial one does.
    if (!e.Spatial || !ears) return true;
    return glm::distance(ears->GetTransform().Position(), position) <= e.MaxDistance;
}

// The checks come first and change nothing: the cooldown time and the play count are written only
// once a voice has started, so a refused request does not delay the next one.
bool GameAudioService::Play(const std::string& id, const glm::vec3& position, float gain) {
    if (GameAudio::IsSuppressed()) return false;
    // Unscaled: the gameplay scene opens under the menu's pause (time scale 0), and the
    // menu must still be heard.
    if (Engine::Time::UnscaledTimeSinceLevelLoad() < SceneLoadGuardSeconds) return false;
    const SoundEvent* e = FindEvent(id);
    if (!e) return false;
    // Written as a negation so that a NaN gain is refused along with zero and negative ones.
    if (!(gain > 0.0f)) return false;
    if (e->Loop) return false;
    if (!IsAudibleAt(*e, position)) return false;
    const bool paused = Engine::AudioListener::Pause();
    if (paused && !IsMenuSound(id)) return false;
    const double now = Engine::Time::UnscaledTime();
    if (const auto last = lastPlayed.find(id); last != lastPlayed.end() && now - last->second < e->Cooldown) return false;

    Voice* free = nullptr;
    Voice* steal = nullptr;
    // A voice the pause holds silent; a menu sound may take it, or a busy wave would keep
    // every voice held and the menu mute for the whole pause.
    Voice* held = nullptr;
    int sameEvent = 0;
    for (Voice& v : shots) {
        const bool ignoresPause = v.Source->IgnoreListenerPause();
        // During a pause, a voice that obeys it counts as busy by its Event alone, whatever its
        // source reports, so an interrupted sound is not mistaken for a finished one.
        const bool busy = v.Source->IsPlaying() || (paused && !ignoresPause && v.Event);
        if (!busy) {
            if (!free) free = &v;
            continue;
        }
        if (v.Event == e) ++sameEvent;
        if (!v.Event) continue;
        const bool audibleNow = !paused || ignoresPause;
        // A higher Priority number gives way first. On a tie the earlier voice stays the
        // candidate, because the comparison is strict.
        if (audibleNow && (!steal || v.Event->Priority > steal->Event->Priority)) steal = &v;
        if (!audibleNow && (!held || v.Event->Priority > held->Event->Priority)) held = &v;
    }
    // Applies even when voices are free, and voices held by the pause count towards it.
    if (sameEvent >= e->VoiceLimit) return false;
    Voice* voice = free;
    if (!voice && held && IsMenuSound(id)) voice = held;
    if (!voice) {
        // Only a strictly higher number can be displaced: a new sound at 100 may take a voice at
        // 128 but not another at 100.
        if (!steal || steal->Event->Priority <= e->Priority) return false;
        voice = steal;
    }
    // A free voice has nothing to stop; a held or stolen one must end its old sound before it is
    // set up again.
    if (voice != free) voice->Source->Stop();

    Configure(*voice, *e, position);
    voice->Gain = Engine::Math::Clamp01(gain);
    voice->Source->SetVolume(voice->Gain * e->Volume * GameAudioMix::Gain(e->Bus));
    // Varies the pitch by up to three percent either way, so repeats do not sound identical.
    voice->Source->SetPitch(e->RandomPitch ? random->Range(0.97f, 1.03f) : 1.0f);
    voice->Source->Play();
    lastPlayed[id] = now;
    ++playedCounts[id];
    return true;
}

// Pooled voices still carry the last sound's settings, so each one is overwritten here, including
// the cutoff that an indoor loop may have lowered. Volume, pitch and the start are left to the
// caller. The ignore-pause flag set here is what Play and Update later read to tell a held voice
// from an audible one.
void GameAudioService::Configure(Voice& voice, const SoundEvent& e, const glm::vec3& position) {
    voice.Event = &e;
    Engine::AudioSource& source = *voice.Source;
    source.SetIgnoreListenerPause(IsMenuSound(e.Id));
    source.GetTransform().SetPosition(position);
    source.SetSpatialBlend(e.Spatial ? 1.0f : 0.0f);
    source.SetMinDistance(e.MinDistance);
    source.SetMaxDistance(e.MaxDistance);
    source.SetPriority(e.Priority);
    source.SetLoop(e.Loop);
    voice.Filter->SetEnabled(e.Bus == AudioBus::Ambience);
    voice.Filter->SetCutoffFrequency(OpenCutoffHz);
    source.SetClip(PickClip(e));
}

std::shared_ptr<const Engine::AudioClip> GameAudioService::PickClip(const SoundEvent& e) {
    const int count = static_cast<int>(e.Clips.size());
    const auto last = lastVariant.find(e.Id);
    const bool hasPrevious = last != lastVariant.end();
    // With a previous clip to avoid there is one choice fewer, so the range shrinks by one; the
    // max keeps it from becoming empty for a single clip.
    const int choice = hasPrevious ? random->Range(0, std::max(count - 1, 1)) : random->Range(0, count);
    int variant = 0;
    if (count >= 2) {
        const int previous = hasPrevious ? last->second : -1;
        if (previous >= 0 && previous < count) {
            // Any clip but the previous one.
            const int r = std::abs(choice % (count - 1));
            // Steps over the previous index: with 4 clips and previous 1, r values 0, 1 and 2
            // become 0, 2 and 3.
            variant = r >= previous ? r + 1 : r;
        } else {
            variant = std::abs(choice % count);
        }
    }
    lastVariant[e.Id] = variant;
    // A null variant falls back to the first clip that exists.
    if (e.Clips[static_cast<std::size_t>(variant)]) return e.Clips[static_cast<std::size_t>(variant)];
    for (const auto& clip : e.Clips) {
        if (clip) return clip;
    }
    return nullptr;
}

// Callers repeat this to keep a loop alive. A voice already playing this event for this owner only
// gets a new target and lease, and UpdateLoops moves the real gain there gradually; otherwise a
// free voice is started.
void GameAudioService::SetLoop(const std::string& id, Engine::Transform* owner, float gain) {
    if (Engine::AudioListener::Pause() || !owner) return;
    const SoundEvent* e = FindEvent(id);
    if (!e || !e->Loop) return;
    Voice* found = nullptr;
    Voice* free = nullptr;
    for (Voice& v : loops) {
        const Engine::Transform* current = v.Owner.GetLive();
        if (v.Event == e && current == owner) {
            found = &v;
            break;
        }
        // Free is judged by the owner, not by the source: a voice whose owner has been destroyed
        // can be taken even while it is still fading.
        if (!current && !free) free = &v;
    }
    // Uses the same clock that UpdateLoops compares the lease with; the two must stay matched.
    const double leaseUntil = Engine::Time::TimeSinceStartup() + LoopLeaseSeconds;
    if (found) {
        // No threshold applies to a renewal, so a gain of 0 fades the running loop out.
        found->TargetGain = Engine::Math::Clamp01(gain);
        found->LeaseUntil = leaseUntil;
        return;
    }
    if (!(gain > SilentGain) || !free || owner->IsDestroyed() || !IsActiveInScene(*owner)) return;
    if (!IsAudibleAt(*e, owner->Position())) return;
    Configure(*free, *e, owner->Position());
    free->Owner = Engine::WeakRef<Engine::Transform>(owner);
    // Remembered so that UpdateLoops moves the source only after the owner's transform has
    // changed.
    free->OwnerVersion = owner->WorldVersion();
    // Starts silent and fades in; at 2 per second, full gain takes half a second.
    free->Gain = 0.0f;
    free->Source->SetVolume(0.0f);
    free->Source->SetPitch(1.0f);
    free->Source->Play();
    free->TargetGain = Engine::Math::Clamp01(gain);
    free->LeaseUntil = leaseUntil;
}

// Clearing Event and Owner is what returns the voice to its pool: Play and Update look at the
// first, SetLoop at the second.
void GameAudioService::Free(Voice& voice) {
    voice.Source->Stop();
    voice.Source->SetClip(nullptr);
    voice.Event = nullptr;
    voice.Owner.Reset();
    voice.OwnerVersion = 0;
    voice.Gain = 0.0f;
    voice.TargetGain = 0.0f;
}

void GameAudioService::StopAll() {
    for (Voice& v : shots) Free(v);
    for (Voice& v : loops) Free(v);
    // Cooldowns are forgotten with the voices, while play counts and the last clip choices are
    // kept.
    lastPlayed.clear();
}

int GameAudioService::PlayedCount(const std::string& id) const {
    const auto it = playedCounts.find(id);
    return it == playedCounts.end() ? 0 : it->second;
}

int GameAudioService::ActiveOneShots() const {
    return static_cast<int>(std::count_if(shots.begin(), shots.end(), [](const Voice& v) { return v.Source->IsPlaying(); }));
}

int GameAudioService::ActiveLoops() const {
    return static_cast<int>(std::count_if(loops.begin(), loops.end(), [](const Voice& v) { return v.Source->IsPlaying(); }));
}

// Keeps a listener that is alive and enabled. Otherwise it asks the audio system again, at most
// once a second unless forced, so a scene without a listener does not cost a lookup every frame.
void GameAudioService::RefreshListener(bool force) {
    const Engine::AudioListener* known = listener.GetLive();
    if (known && known->IsActiveAndEnabled() && !force) return;
    const double now = Engine::Time::UnscaledTime();
    if (!force && now < nextListenerSearch) return;
    nextListenerSearch = now + ListenerSearchSeconds;
    Engine::AudioSystem* system = platform.Audio;
    listener = system ? Engine::WeakRef<Engine::AudioListener>(system->Listener()) : Engine::WeakRef<Engine::AudioListener>();
}

void GameAudioService::Update() {
    // Unscaled, so fades keep their pace when the time scale is changed or zero.
    const float dt = Engine::Time::UnscaledDeltaTime();
    RefreshListener(false);

    const Engine::AudioListener* ears = Listener();
    const float indoorTarget = ears && IndoorAudioZone::ContainsAny(ears->GetTransform().Position()) ? 1.0f : 0.0f;
    indoorBlend = Engine::Math::MoveTowards(indoorBlend, indoorTarget, IndoorBlendPerSecond * dt);

    const bool paused = Engine::AudioListener::Pause();
    for (Voice& v : shots) {
        if (!v.Event) continue;
        if (v.Source->IsPlaying()) {
            // Recomputed on each update so that a changed bus level reaches sounds already
            // playing.
            v.Source->SetVolume(v.Event->Volume * v.Gain * GameAudioMix::Gain(v.Event->Bus));
        } else if (!paused || v.Source->IgnoreListenerPause()) {
            // Finished: let go of the event so a later pause does not count it as busy.
            v.Event = nullptr;
            v.Source->SetClip(nullptr);
        }
    }

    // During a pause loops keep their voice and gain, and SetLoop ignores calls as well.
    if (!paused) UpdateLoops(dt);
}

void GameAudioService::UpdateLoops(float dt) {
    const double now = Engine::Time::TimeSinceStartup();
    for (Voice& v : loops) {
        if (!v.Event) continue;
        const SoundEvent& e = *v.Event;
        float target = 0.0f;
        const Engine::Transform* owner = v.Owner.GetLive();
        // A missing or inactive owner or an expired lease leaves the target at 0, so the loop
        // fades out instead of cutting off.
        if (owner && IsActiveInScene(*owner) && now <= v.LeaseUntil) {
            const glm::vec3 at = owner->Position();
            if (owner->WorldVersion() != v.OwnerVersion) {
                v.Source->GetTransform().SetPosition(at);
                v.OwnerVersion = owner->WorldVersion();
            }
            target = IsAudibleAt(e, at) ? v.TargetGain : 0.0f;
        }
        v.Gain = Engine::Math::MoveTowards(v.Gain, target, LoopFadePerSecond * dt);
        // Only ambience is damped: with the blend at 0.5 the factor is 1 - 0.76 * 0.5 = 0.62, and
        // the cutoff below becomes 12600 Hz.
        const float indoor = e.Bus == AudioBus::Ambience ? 1.0f - IndoorAmbienceDrop * indoorBlend : 1.0f;
        v.Source->SetVolume(indoor * v.Gain * e.Volume * GameAudioMix::Gain(e.Bus));
        if (v.Filter->Enabled()) v.Filter->SetCutoffFrequency(OpenCutoffHz - IndoorCutoffDropHz * indoorBlend);
        // The target test protects a loop that is still at gain 0 because its fade-in has barely
        // begun.
        if (v.Gain <= SilentGain && target == 0.0f) Free(v);
    }
}

void GameAudioService::OnSceneLoaded(Engine::Scene& /*scene*/, Engine::LoadSceneMode mode) {
    // An additive load leaves running sounds alone.
    if (mode == Engine::LoadSceneMode::Single) StopAll();
    listener.Reset();
    // Forced, because the wait between searches could otherwise leave the new scene without a
    // listener for up to a second.
    RefreshListener(true);
    indoorBlend = 0.0f;
}

void GameAudioService::OnDestroy() {
    // The handler captures this, so the subscription must not outlive the service.
    sceneLoaded.Reset();
    GameAudio::Unregister(this);
}

} // namespace Runtime::Audio
