#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Decoded sound: interleaved samples in -1..1.
struct WavData {
    int Channels = 0;
    int SampleRate = 0;
    std::vector<float> Samples;
};

enum class WavSampleFormat { Pcm16, Float32 };

// RIFF/WAVE files: integer PCM of 8, 16, 24 and 32 bits and IEEE float of 32 and 64 bits
// (plain or WAVE_FORMAT_EXTENSIBLE) are read; 16-bit PCM or 32-bit float is written.
class WavFile {
public:
    static constexpr int MaxChannels = 16;
    static constexpr int MaxSampleRate = 768000;

    // Throws InvalidDataError saying what is wrong with the bytes.
    static WavData Read(std::string_view bytes);
    // Throws ArgumentError for a channel count, rate or sample count that cannot be written.
    static std::string Write(const WavData& data, WavSampleFormat format = WavSampleFormat::Pcm16);
};

} // namespace Engine
