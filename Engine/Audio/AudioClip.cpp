/*
 * Builds clips from raw samples or WAV bytes and turns them back into WAV bytes. Create checks its
 * arguments itself, while FromWav leans on WavFile::Read, which applies the same channel and rate
 * limits and hands back only finite samples in whole frames. LoadWav wraps FromWav and turns a
 * std::exception into a log line and a null result.
 */
#include "Engine/Audio/AudioClip.h"

#include <atomic>
#include <cmath>

#include "Engine/Audio/WavFile.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Platform/IFileSystem.h"

namespace Engine {
namespace {
// Counting starts at 1, so 0 is not handed out; the atomic keeps ids distinct when clips are made
// on several threads.
std::atomic<std::uint64_t> nextClipId{1};
}

// Public because make_shared has to reach it. It checks nothing, so the data must be validated
// before it gets here.
AudioClip::AudioClip(Token, std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(samples)),
      id_(nextClipId.fetch_add(1)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
    if (channels < 1 || channels > WavFile::MaxChannels)
        throw ArgumentOutOfRangeError("Audio clip '" + name + "' cannot have " + std::to_string(channels) + " channels");
    if (frequency < 1 || frequency > WavFile::MaxSampleRate)
        throw ArgumentOutOfRangeError("Audio clip '" + name + "' cannot have the frequency " + std::to_string(frequency));
    // The channel check above must come first, since it also rules out a zero divisor. Seven
    // samples in 2 channels leave 7 % 2 = 1 over and are refused; an empty vector passes and gives
    // a clip of length 0.
    if (samples.size() % static_cast<std::size_t>(channels) != 0)
        throw ArgumentError("Audio clip '" + name + "': " + std::to_string(samples.size()) +
                            " samples are not a whole number of " + std::to_string(channels) + "-channel frames");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (!std::isfinite(samples[i]))
            throw ArgumentError("Audio clip '" + name + "': sample " + std::to_string(i) + " is not a finite number");
    }
    return std::make_shared<AudioClip>(Token{}, std::move(name), channels, frequency, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::string_view bytes) {
    WavData wav;
    try {
        wav = WavFile::Read(bytes);
    } catch (const InvalidDataError& error) {
        throw InvalidDataError("Audio clip '" + name + "': " + error.what());
    }
    // The name is moved only here, after the catch block that still needs it for its message.
    return std::make_shared<AudioClip>(Token{}, std::move(name), wav.Channels, wav.SampleRate, std::move(wav.Samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const IFileSystem& files, const std::string& path) {
    try {
        if (!files.FileExists(path)) {
            Log::Error("Audio clip file is missing: '" + path + "'");
            return nullptr;
        }
        return FromWav(GetFileNameWithoutExtension(path), files.ReadAllText(path));
    } catch (const std::exception& error) {
        Log::Error("Audio clip '" + path + "' could not be loaded: " + error.what());
        return nullptr;
    }
}

std::string AudioClip::ToWav() const {
    WavData wav;
    wav.Channels = channels_;
    wav.SampleRate = frequency_;
    wav.Samples = data_;
    return WavFile::Write(wav);
}

} // namespace Engine
