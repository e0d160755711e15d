/*
 * Plays the engine's voices on OpenAL sources. Start takes a free source, attaches the clip's
 * cached buffer and returns a voice id; Update and Stop find the source again by that id. Gain and
 * pitch come from the caller's parameters, while OpenAL's own distance and Doppler effects are
 * switched off. A source stays taken after its sound has ended until Stop frees it, and Advance
 * must be called now and then to delete buffers of clips that are gone.
 */
#include "Engine/Backends/OpenAL/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/NullAudioBackend.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"

namespace Engine {
namespace {

// While a device opens, the sound libraries under OpenAL (ALSA's own error handler among
// them) print to the standard error on their own; a missing sound card is reported once, by
// the game, as a warning. Unless the user asks for OpenAL Soft's log (ALSOFT_LOGLEVEL), it is
// turned off and the rest held back for the moment the device opens.
class QuietDeviceOpening {
public:
    // With the variable already set, saved_ stays -1 and the destructor has nothing to undo.
    QuietDeviceOpening() {
        if (std::getenv("ALSOFT_LOGLEVEL") != nullptr) return;
        ::setenv("ALSOFT_LOGLEVEL", "0", 0);
        // Text still buffered belongs to the real standard error, so it goes out before the
        // descriptor is swapped.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ < 0 || sink < 0 || ::dup2(sink, STDERR_FILENO) < 0) {
            Restore();
        }
        // Descriptor 2 is its own duplicate by now and does not need this one.
        if (sink >= 0) ::close(sink);
    }
    ~QuietDeviceOpening() { Restore(); }
    QuietDeviceOpening(const QuietDeviceOpening&) = delete;
    QuietDeviceOpening& operator=(const QuietDeviceOpening&) = delete;

private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        // Marks the work as done, so the destructor does nothing after the constructor has already
        // restored.
        saved_ = -1;
    }
    int saved_ = -1;
};

// The engine's world is left-handed (+Z forward); OpenAL's is right-handed.
void ToAl(const glm::vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    // Flipping one axis changes the handedness: (1, 2, 3) becomes (1, 2, -3). Positions and
    // directions are treated alike.
    out[2] = -v.z;
}

// Mono and stereo keep their channels; a clip with more is averaged down to mono, since the upload
// knows only the two formats. channels returns the resulting count, which the caller needs to
// choose between them.
std::vector<std::int16_t> ToPcm16(const AudioClip& clip, int& channels) {
    const auto& data = clip.Data();
    const int frames = clip.Samples();
    channels = clip.Channels() <= 2 ? clip.Channels() : 1;
    std::vector<std::int16_t> pcm;
    // OpenAL wants at least one frame.
    pcm.reserve(static_cast<std::size_t>(std::max(frames, 1) * channels));
    // Clamping comes first because a louder sample would not fit 16 bits. 1.0 becomes 32767, -1.0
    // becomes -32767 and 0.5 becomes 16384, rounded from 16383.5.
    auto convert = [](float s) { return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); };
    if (clip.Channels() <= 2) {
        for (float s : data) pcm.push_back(convert(s));
    } else {
        for (int f = 0; f < frames; ++f) {
            float sum = 0.0f;
            // Samples are interleaved by frame: with 4 channels, frame 2 starts at index 8.
            // Samples 0.4, 0, 0, 0 average to 0.1.
            for (int c = 0; c < clip.Channels(); ++c) sum += data[static_cast<std::size_t>(f * clip.Channels() + c)];
            pcm.push_back(convert(sum / static_cast<float>(clip.Channels())));
        }
    }
    // An empty clip becomes one silent frame: one zero for mono, two for stereo.
    if (pcm.empty()) pcm.assign(static_cast<std::size_t>(channels), 0);
    return pcm;
}

} // namespace

// All OpenAL state. Sources only grows, up to MaxVoices, and its entries are reused; a Voice of 0
// marks a free one. Ids count up from 1, so the id of a stopped voice does not match the source's
// next user.
struct OpenALAudioBackend::Impl {
    // One upload per clip id, shared by its voices. The weak pointer lets the clip die while the
    // cache still has its buffer; Users counts the voices that have it attached.
    struct Buffer {
        std::weak_ptr<const AudioClip> Clip;
        ALuint Id = 0;
        int Users = 0;
    };
    struct Source {
        ALuint Id = 0;
        ALuint Filter = 0;
        AudioVoiceId Voice = 0;
        std::uint64_t ClipId = 0;
        // Started while held by the pause: plays when the pause ends.
        bool PendingStart = false;
        // The filter settings last applied. They start as "no filter", so a voice without one
        // causes no filter calls.
        bool FilterOn = false;
        float GainHF = 1.0f;
    };

    ALCdevice* Device = nullptr;
    ALCcontext* Context = nullptr;
    std::string DeviceName;
    // Stands when the device reports no source counts.
    int MaxVoices = 32;
    // True only when all the filter functions below were found; they must not be called otherwise.
    bool Efx = false;
    LPALGENFILTERS GenFilters = nullptr;
    LPALDELETEFILTERS DeleteFilters = nullptr;
    LPALFILTERI Filteri = nullptr;
    LPALFILTERF Filterf = nullptr;
    LPALGETFILTERF GetFilterf = nullptr;
    bool WarnedNoEfx = false;
    bool WarnedDisconnected = false;
    std::unordered_map<std::uint64_t, Buffer> Buffers;
    std::vector<Source> Sources;
    AudioVoiceId NextVoice = 1;

    // OpenAL calls act on whichever context is current, so methods that touch the device call this
    // first.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != Context) alcMakeContextCurrent(Context);
    }

    // Id 0 is turned away because it would match any free source. The pointer lasts until
    // FreeSource next adds to Sources.
    Source* Find(AudioVoiceId voice) {
        if (voice == 0) return nullptr;
        for (auto& s : Sources) {
            if (s.Voice == voice) return &s;
        }
        return nullptr;
    }
    const Source* Find(AudioVoiceId voice) const { return const_cast<Impl*>(this)->Find(voice); }

    // Returns the clip's buffer with one more user, uploading it on first use. On failure it
    // returns 0 and counts nothing, so only a successful call is paired with ReleaseBuffer.
    ALuint AcquireBuffer(const std::shared_ptr<const AudioClip>& clip) {
        auto it = Buffers.find(clip->Id());
        if (it == Buffers.end()) {
            int channels = 1;
            const std::vector<std::int16_t> pcm = ToPcm16(*clip, channels);
            ALuint id = 0;
            // Clears any older error, so the check below speaks for this upload alone.
            alGetError();
            alGenBuffers(1, &id);
            alBufferData(id, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                         static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->Frequency());
            if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
                if (alIsBuffer(id)) alDeleteBuffers(1, &id);
                Log::Error("Audio clip '" + clip->Name() + "' could not be uploaded to OpenAL (error " +
                           std::to_string(error) + ")");
                return 0;
            }
            it = Buffers.emplace(clip->Id(), Buffer{clip, id, 0}).first;
        }
        ++it->second.Users;
        return it->second.Id;
    }

    // The buffer stays even at zero users; SweepBuffers decides when it goes.
    void ReleaseBuffer(std::uint64_t clipId) {
        const auto it = Buffers.find(clipId);
        if (it != Buffers.end() && it->second.Users > 0) --it->second.Users;
    }

    // Buffers of clips nobody holds any more and no voice plays.
    void SweepBuffers() {
        for (auto it = Buffers.begin(); it != Buffers.end();) {
            // A living clip keeps its buffer so that playing it again needs no new upload. Users
            // must be zero as well, because OpenAL refuses to delete a buffer attached to a
            // source.
            if (it->second.Users == 0 && it->second.Clip.expired()) {
                alDeleteBuffers(1, &it->second.Id);
                it = Buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Reuses a free source or makes a new one; null when the limit is reached or the device
    // refuses. The source is not marked as taken: that happens when Start sets Voice, so a failed
    // upload in between leaves it free.
    Source* FreeSource() {
        for (auto& s : Sources) {
            if (s.Voice == 0) return &s;
        }
        if (static_cast<int>(Sources.size()) >= MaxVoices) return nullptr;
        Source source;
        alGetError();
        alGenSources(1, &source.Id);
        if (alGetError() != AL_NO_ERROR) return nullptr;
        alSourcef(source.Id, AL_ROLLOFF_FACTOR, 0.0f);
        alSourcef(source.Id, AL_REFERENCE_DISTANCE, 1.0f);
        alSourcef(source.Id, AL_MIN_GAIN, 0.0f);
        alSourcef(source.Id, AL_MAX_GAIN, 1.0f);
        // Each source has its own filter, since the cutoff differs by voice. It is not attached
        // until Apply sees it switched on.
        if (Efx) {
            GenFilters(1, &source.Filter);
            Filteri(source.Filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
            Filterf(source.Filter, AL_LOWPASS_GAIN, 1.0f);
            Filterf(source.Filter, AL_LOWPASS_GAINHF, 1.0f);
        }
        Sources.push_back(source);
        return &Sources.back();
    }

    // Brings a source in line with the parameters, for Start and Update alike. Playing and pausing
    // are left to them.
    void Apply(Source& s, const AudioVoiceParams& p) {
        alSourcef(s.Id, AL_GAIN, std::max(0.0f, p.Gain));
        // OpenAL rejects a pitch of zero or less, so 0 plays as 0.01.
        alSourcef(s.Id, AL_PITCH, std::max(0.01f, p.Pitch));
        alSourcei(s.Id, AL_LOOPING, p.Loop ? AL_TRUE : AL_FALSE);
        ALfloat position[3] = {0.0f, 0.0f, 0.0f};
        if (p.Spatial) ToAl(p.Position, position);
        // A sound that is not spatial sits at the origin relative to the listener, so it stays
        // centred wherever the listener goes.
        alSourcei(s.Id, AL_SOURCE_RELATIVE, p.Spatial ? AL_FALSE : AL_TRUE);
        alSourcefv(s.Id, AL_POSITION, position);

        const bool filterOn = p.LowPassEnabled;
        // A filter that is off counts as gain 1, so changes to its setting meanwhile cause no
        // filter calls.
        const float gainHF = filterOn ? std::clamp(p.LowPassGainHF, AL_LOWPASS_MIN_GAINHF, AL_LOWPASS_MAX_GAINHF) : 1.0f;
        if (filterOn && !Efx && !WarnedNoEfx) {
            WarnedNoEfx = true;
            Log::Warning("The sound device has no EFX filters: low-pass filters are not heard");
        }
        if (Efx && (filterOn != s.FilterOn || gainHF != s.GainHF)) {
            // OpenAL copies a filter's settings when it is attached, so attach again after a change.
            Filterf(s.Filter, AL_LOWPASS_GAINHF, gainHF);
            alSourcei(s.Id, AL_DIRECT_FILTER, filterOn ? static_cast<ALint>(s.Filter) : AL_FILTER_NULL);
        }
        s.FilterOn = filterOn;
        s.GainHF = gainHF;
    }

    // Reads as AL_INITIAL if the query fails.
    ALint StateOf(const Source& s) const {
        ALint state = AL_INITIAL;
        alGetSourcei(s.Id, AL_SOURCE_STATE, &state);
        return state;
    }
};

OpenALAudioBackend::OpenALAudioBackend(const std::string& deviceName) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    {
        // The inner scope ends this before the code below throws or logs, so those messages are
        // not swallowed.
        const QuietDeviceOpening quiet;
        m.Device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    }
    const std::string shown = deviceName.empty() ? "the default sound device" : "the sound device '" + deviceName + "'";
    if (!m.Device) throw IoError("Could not open " + shown);
    m.Context = alcCreateContext(m.Device, nullptr);
    if (!m.Context || alcMakeContextCurrent(m.Context) != ALC_TRUE) {
        // The class's destructor does not run when its constructor throws, so what was opened is
        // closed here by hand.
        if (m.Context) alcDestroyContext(m.Context);
        alcCloseDevice(m.Device);
        throw IoError("Could not start sound on " + shown);
    }
    // The longer list of names may be asked for only where the extension exists.
    const bool enumerateAll = alcIsExtensionPresent(m.Device, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
    const ALCchar* name = alcGetString(m.Device, enumerateAll ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
    m.DeviceName = name ? name : deviceName;

    ALCint attributeCount = 0;
    alcGetIntegerv(m.Device, ALC_ATTRIBUTES_SIZE, 1, &attributeCount);
    if (attributeCount > 0) {
        std::vector<ALCint> attributes(static_cast<std::size_t>(attributeCount), 0);
        alcGetIntegerv(m.Device, ALC_ALL_ATTRIBUTES, attributeCount, attributes.data());
        int voices = 0;
        // The attributes are key and value pairs ended by a zero key. 255 mono and 1 stereo
        // sources give 256 voices.
        for (std::size_t i = 0; i + 1 < attributes.size() && attributes[i] != 0; i += 2) {
            if (attributes[i] == ALC_MONO_SOURCES || attributes[i] == ALC_STEREO_SOURCES) voices += attributes[i + 1];
        }
        if (voices > 0) m.MaxVoices = voices;
    }

    if (alcIsExtensionPresent(m.Device, "ALC_EXT_EFX") == ALC_TRUE) {
        m.GenFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
        m.DeleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
        m.Filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
        m.Filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
        m.GetFilterf = reinterpret_cast<LPALGETFILTERF>(alGetProcAddress("alGetFilterf"));
        // A missing function turns filters off altogether, so later code needs to test just this
        // flag.
        m.Efx = m.GenFilters && m.DeleteFilters && m.Filteri && m.Filterf && m.GetFilterf;
    }
    // Keeps OpenAL from attenuating or bending sounds itself; positions then serve for direction
    // only.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    alListenerf(AL_GAIN, 1.0f);
    Log::Info("Sound device: " + m.DeviceName);
}

// The order matters: sources let go of their buffers before these are deleted, and the context
// must not be current when it is destroyed. The device closes last.
OpenALAudioBackend::~OpenALAudioBackend() {
    Impl& m = *impl_;
    m.MakeCurrent();
    for (auto& s : m.Sources) {
        alSourceStop(s.Id);
        alSourcei(s.Id, AL_BUFFER, 0);
        alDeleteSources(1, &s.Id);
        if (m.Efx && s.Filter) m.DeleteFilters(1, &s.Filter);
    }
    for (auto& [id, buffer] : m.Buffers) alDeleteBuffers(1, &buffer.Id);
    if (alcGetCurrentContext() == m.Context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(m.Context);
    alcCloseDevice(m.Device);
}

// On failure the caller gets a working silent backend, not a null pointer, and the reason is
// logged as a warning.
std::shared_ptr<IAudioBackend> OpenALAudioBackend::CreateOrNull(const std::string& deviceName) {
    try {
        return std::make_shared<OpenALAudioBackend>(deviceName);
    } catch (const std::exception& error) {
        Log::Warning(std::string(error.what()) + "; sound is off (null audio output)");
        return std::make_shared<NullAudioBackend>();
    }
}

int OpenALAudioBackend::MaxVoices() const { return impl_->MaxVoices; }
const std::string& OpenALAudioBackend::DeviceName() const { return impl_->DeviceName; }
bool OpenALAudioBackend::HasLowPassFilters() const { return impl_->Efx; }

// Returns 0 when there is no clip, no free source, no buffer or OpenAL reports an error; no source
// stays taken then.
AudioVoiceId OpenALAudioBackend::Start(const AudioVoiceParams& params) {
    Impl& m = *impl_;
    if (!params.Clip) return 0;
    m.MakeCurrent();
    Impl::Source* source = m.FreeSource();
    if (!source) return 0;
    const ALuint buffer = m.AcquireBuffer(params.Clip);
    if (buffer == 0) return 0;
    // Set before the OpenAL calls, so that Stop can find the source and undo everything if one of
    // them fails.
    source->ClipId = params.Clip->Id();
    source->Voice = m.NextVoice++;
    // The buffer can be changed only on a source that is neither playing nor paused.
    alSourceRewind(source->Id);
    alSourcei(source->Id, AL_BUFFER, static_cast<ALint>(buffer));
    m.Apply(*source, params);
    // A voice started on hold stays in the initial state, which looks like one never played; this
    // flag lets Update and IsPlaying tell that it is waiting.
    source->PendingStart = params.Paused;
    if (!params.Paused) alSourcePlay(source->Id);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        Log::Warning("OpenAL could not start '" + params.Name + "' (error " + std::to_string(error) + ")");
        const AudioVoiceId voice = source->Voice;
        Stop(voice);
        return 0;
    }
    return source->Voice;
}

void OpenALAudioBackend::Update(AudioVoiceId voice, const AudioVoiceParams& params) {
    Impl& m = *impl_;
    Impl::Source* source = m.Find(voice);
    if (!source) return;
    m.MakeCurrent();
    m.Apply(*source, params);
    // Only a playing source is paused, and only a waiting or paused one is played. A source that
    // has run to its end is AL_STOPPED and matches neither, so an update does not start it over.
    const ALint state = m.StateOf(*source);
    if (params.Paused) {
        if (state == AL_PLAYING) alSourcePause(source->Id);
    } else if (source->PendingStart || state == AL_PAUSED) {
        source->PendingStart = false;
        alSourcePlay(source->Id);
    }
}

// Unknown ids are ignored, so stopping twice does no harm. The buffer is detached before its user
// count drops, which keeps SweepBuffers from deleting one still attached.
void OpenALAudioBackend::Stop(AudioVoiceId voice) {
    Impl& m = *impl_;
    Impl::Source* source = m.Find(voice);
    if (!source) return;
    m.MakeCurrent();
    alSourceStop(source->Id);
    alSourcei(source->Id, AL_BUFFER, 0);
    m.ReleaseBuffer(source->ClipId);
    source->Voice = 0;
    source->ClipId = 0;
    source->PendingStart = false;
}

bool OpenALAudioBackend::IsPlaying(AudioVoiceId voice) const {
    const Impl& m = *impl_;
    const Impl::Source* source = m.Find(voice);
    if (!source) return false;
    // The device would report the initial state here, although the sound is still to come. Paused
    // voices count as playing too, so a pause does not look like the end.
    if (source->PendingStart) return true;
    m.MakeCurrent();
    const ALint state = m.StateOf(*source);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenALAudioBackend::SetListener(const AudioListenerPose& pose) {
    impl_->MakeCurrent();
    ALfloat position[3];
    ToAl(pose.Position, position);
    // OpenAL takes the orientation as six floats, forward and then up.
    ALfloat orientation[6];
    ToAl(pose.Forward, orientation);
    ToAl(pose.Up, orientation + 3);
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
}

// The elapsed time is not used, as OpenAL keeps its own. A lost device is reported once and then
// no longer asked about.
void OpenALAudioBackend::Advance(float) {
    Impl& m = *impl_;
    m.MakeCurrent();
    if (!m.WarnedDisconnected && alcIsExtensionPresent(m.Device, "ALC_EXT_disconnect") == ALC_TRUE) {
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(m.Device, ALC_CONNECTED, 1, &connected);
        if (connected == ALC_FALSE) {
            m.WarnedDisconnected = true;
            Log::Warning("The sound device '" + m.DeviceName + "' was disconnected; sound is off");
        }
    }
    m.SweepBuffers();
}

// The device's own view: a voice waiting for the pause to end is Initial here, though IsPlaying
// says true. None means no source has this id.
OpenALAudioBackend::SourceState OpenALAudioBackend::DeviceState(AudioVoiceId voice) const {
    const Impl& m = *impl_;
    const Impl::Source* source = m.Find(voice);
    if (!source) return SourceState::None;
    m.MakeCurrent();
    switch (m.StateOf(*source)) {
    case AL_PLAYING: return SourceState::Playing;
    case AL_PAUSED: return SourceState::Paused;
    case AL_STOPPED: return SourceState::Stopped;
    default: return SourceState::Initial;
    }
}

float OpenALAudioBackend::DeviceGainHF(AudioVoiceId voice) const {
    const Impl& m = *impl_;
    const Impl::Source* source = m.Find(voice);
    // Without an active filter the high frequencies pass unchanged, hence 1. Efx is tested as well
    // because FilterOn records the request even where filters are unavailable.
    if (!source || !source->FilterOn || !m.Efx) return 1.0f;
    m.MakeCurrent();
    // Read back from the device rather than our own copy.
    ALfloat gain = 1.0f;
    m.GetFilterf(source->Filter, AL_LOWPASS_GAINHF, &gain);
    return gain;
}

} // namespace Engine
