#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class IFileSystem;

// A sound held in memory: interleaved float samples in -1..1. Clips never change once
// made, so backends may upload them once and share them between sources.
class AudioClip {
public:
    // Throws ArgumentOutOfRangeError for channels outside 1..16 or a rate outside
    // 1..768000, ArgumentError when the sample count is not a multiple of the channel
    // count or a sample is not a finite number.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples);
    // Throws InvalidDataError naming the clip when the bytes are not a readable WAV file.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::string_view bytes);
    // The clip is named after the file. A missing or unreadable file is logged with its
    // path and gives null.
    static std::shared_ptr<AudioClip> LoadWav(const IFileSystem& files, const std::string& path);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    // Sample frames (samples per channel).
    int Samples() const { return static_cast<int>(data_.size() / static_cast<std::size_t>(channels_)); }
    // Seconds.
    float Length() const { return static_cast<float>(Samples()) / static_cast<float>(frequency_); }
    const std::vector<float>& Data() const { return data_; }
    // Unique per clip for the life of the process.
    std::uint64_t Id() const { return id_; }

    // 16-bit PCM WAV bytes of this clip.
    std::string ToWav() const;

private:
    struct Token {};

public:
    AudioClip(Token, std::string name, int channels, int frequency, std::vector<float> samples);

private:
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<float> data_;
    std::uint64_t id_;
};

} // namespace Engine
