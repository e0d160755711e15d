/*
 * Converts between WAV bytes and interleaved float samples in -1..1. Read walks the chunks, has
 * ReadFormat check the fmt chunk, and decodes only after the walk, so fmt and data may come in
 * either order. Write produces a 44-byte header followed by 16-bit PCM or 32-bit float samples.
 * Numbers are assembled and split byte by byte, lowest byte first, and so do not depend on the
 * machine's byte order. Unreadable input throws InvalidDataError, while bad arguments to Write
 * throw ArgumentError.
 */
#include "Engine/Audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Engine/Core/Errors.h"

namespace Engine {
namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

// There is no bounds check, so callers must make sure that four bytes exist at this offset.
// Reading through unsigned char keeps bytes of 0x80 and above from being sign-extended.
std::uint32_t ReadU32(std::string_view bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t ReadU16(std::string_view bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

[[noreturn]] void Invalid(const std::string& what) { throw InvalidDataError("Not a readable WAV file: " + what); }

struct Format {
    std::uint16_t Tag = 0;
    int Channels = 0;
    int SampleRate = 0;
    int BlockAlign = 0;
    int Bits = 0;
};

Format ReadFormat(std::string_view chunk) {
    if (chunk.size() < 16) Invalid("the fmt chunk is too short");
    Format f;
    f.Tag = ReadU16(chunk, 0);
    f.Channels = ReadU16(chunk, 2);
    // Capping keeps rates of 2^31 and above from turning negative in the int; the range check
    // below still refuses them.
    f.SampleRate = static_cast<int>(std::min<std::uint32_t>(ReadU32(chunk, 4), 0x7FFFFFFF));
    f.BlockAlign = ReadU16(chunk, 12);
    f.Bits = ReadU16(chunk, 14);
    if (f.Tag == FormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        if (chunk.size() < 40) Invalid("the extensible fmt chunk is too short");
        // Replacing the tag lets the checks below and DecodeSample treat extensible files like
        // plain ones.
        f.Tag = ReadU16(chunk, 24);
    }
    if (f.Tag != FormatPcm && f.Tag != FormatFloat) Invalid("sample format " + std::to_string(f.Tag) + " is not PCM or float");
    if (f.Channels < 1 || f.Channels > WavFile::MaxChannels) Invalid(std::to_string(f.Channels) + " channels");
    if (f.SampleRate < 1 || f.SampleRate > WavFile::MaxSampleRate) Invalid("sample rate " + std::to_string(f.SampleRate));
    const bool bitsOk = f.Tag == FormatPcm ? (f.Bits == 8 || f.Bits == 16 || f.Bits == 24 || f.Bits == 32)
                                           : (f.Bits == 32 || f.Bits == 64);
    if (!bitsOk) Invalid(std::to_string(f.Bits) + " bits per sample");
    // Two channels of 24 bits need 2 * 3 = 6 bytes. Passing this check means samples are packed
    // without gaps and the block size is not 0, both of which Read needs when it divides and steps
    // through the data.
    if (f.BlockAlign != f.Channels * (f.Bits / 8)) Invalid("block size " + std::to_string(f.BlockAlign) + " does not match the format");
    return f;
}

float DecodeSample(const Format& f, const unsigned char* p) {
    if (f.Tag == FormatFloat) {
        double value;
        if (f.Bits == 32) {
            float single;
            std::uint32_t raw = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
            std::memcpy(&single, &raw, 4);
            value = single;
        } else {
            std::uint64_t raw = 0;
            // Going from the last byte down to the first leaves the lowest byte in the lowest
            // place.
            for (int i = 7; i >= 0; --i) raw = raw << 8 | p[i];
            std::memcpy(&value, &raw, 8);
        }
        // Broken files carry NaN or huge values; they must not reach the mixer.
        if (!std::isfinite(value)) return 0.0f;
        return static_cast<float>(std::clamp(value, -1.0, 1.0));
    }
    switch (f.Bits) {
    // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives about
    // 0.992.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    // The cast to int16_t restores the sign, so the bytes 00 80 become -32768 and then -1.
    case 16: return static_cast<std::int16_t>(p[0] | p[1] << 8) / 32768.0f;
    case 24: {
        std::int32_t v = p[0] | p[1] << 8 | p[2] << 16;
        // Bit 23 is the sign. 0xFFFFFF is 16777215, and subtracting 16777216 gives -1.
        if (v & 0x800000) v -= 0x1000000;
        return static_cast<float>(v / 8388608.0);
    }
    default: {
        const std::int32_t v = static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                                         std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
        // Dividing as double keeps the full 32-bit value, which a float cannot hold exactly, until
        // the final rounding.
        return static_cast<float>(v / 2147483648.0);
    }
    }
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

} // namespace

WavData WavFile::Read(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        Invalid("no RIFF/WAVE header");
    Format format;
    bool haveFormat = false;
    std::string_view data;
    bool haveData = false;
    std::size_t at = 12;
    // A chunk header takes 8 bytes; fewer left over at the end are ignored.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint64_t size = ReadU32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Comparing with the bytes that remain avoids adding an untested size to an offset. The
        // loop condition ensures that body is not past the end, so the subtraction cannot wrap.
        if (size > bytes.size() - body) Invalid("the '" + std::string(id) + "' chunk runs past the end of the file");
        const std::string_view chunk = bytes.substr(body, static_cast<std::size_t>(size));
        if (id == "fmt ") {
            // When a chunk id repeats, the last one wins, for fmt as well as for data.
            format = ReadFormat(chunk);
            haveFormat = true;
        } else if (id == "data") {
            data = chunk;
            haveData = true;
        }
        // Chunks are padded to an even size.
        at = body + static_cast<std::size_t>(size) + (size & 1);
    }
    if (!haveFormat) Invalid("no fmt chunk");
    if (!haveData) Invalid("no data chunk");

    WavData result;
    result.Channels = format.Channels;
    result.SampleRate = format.SampleRate;
    // A trailing partial frame is not a sample; it is dropped.
    const std::size_t frames = data.size() / static_cast<std::size_t>(format.BlockAlign);
    const std::size_t bytesPerSample = static_cast<std::size_t>(format.Bits / 8);
    // Ten bytes of 16-bit stereo give 10 / 4 = 2 frames and 4 samples, leaving the last 2 bytes
    // unread. Rounding down to whole frames also keeps the decode loop inside the data.
    result.Samples.resize(frames * static_cast<std::size_t>(format.Channels));
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    for (std::size_t i = 0; i < result.Samples.size(); ++i) result.Samples[i] = DecodeSample(format, p + i * bytesPerSample);
    return result;
}

std::string WavFile::Write(const WavData& data, WavSampleFormat format) {
    if (data.Channels < 1 || data.Channels > MaxChannels)
        throw ArgumentError("A WAV file cannot have " + std::to_string(data.Channels) + " channels");
    if (data.SampleRate < 1 || data.SampleRate > MaxSampleRate)
        throw ArgumentError("A WAV file cannot have the sample rate " + std::to_string(data.SampleRate));
    if (data.Samples.size() % static_cast<std::size_t>(data.Channels) != 0)
        throw ArgumentError("The sample count is not a multiple of the channel count");
    const int bytesPerSample = format == WavSampleFormat::Pcm16 ? 2 : 4;
    const std::uint64_t dataSize = static_cast<std::uint64_t>(data.Samples.size()) * static_cast<std::uint64_t>(bytesPerSample);
    // The RIFF size counts what follows its first 8 bytes, 44 - 8 = 36 of header plus the samples,
    // and that sum has to fit in 32 bits.
    if (dataSize > 0xFFFFFFFFull - 36) throw ArgumentError("Too many samples for one WAV file");

    std::string out;
    out.reserve(44 + static_cast<std::size_t>(dataSize));
    out += "RIFF";
    PutU32(out, static_cast<std::uint32_t>(36 + dataSize));
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, format == WavSampleFormat::Pcm16 ? FormatPcm : FormatFloat);
    PutU16(out, static_cast<std::uint16_t>(data.Channels));
    PutU32(out, static_cast<std::uint32_t>(data.SampleRate));
    PutU32(out, static_cast<std::uint32_t>(data.SampleRate * data.Channels * bytesPerSample));
    PutU16(out, static_cast<std::uint16_t>(data.Channels * bytesPerSample));
    PutU16(out, static_cast<std::uint16_t>(bytesPerSample * 8));
    out += "data";
    // Samples take 2 or 4 bytes, so this size is even and no padding byte has to follow the data.
    PutU32(out, static_cast<std::uint32_t>(dataSize));
    for (float sample : data.Samples) {
        // NaN would pass through clamp and has no meaningful integer value, so it is written as
        // silence; infinities become 0 too, not full scale.
        const float clamped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
        if (format == WavSampleFormat::Pcm16) {
            // Scaling by 32767 keeps +1 within int16_t, where 32768 would not fit. Read divides by
            // 32768, so 1.0 comes back as about 0.99997 after a round trip.
            const auto v = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
            PutU16(out, static_cast<std::uint16_t>(v));
        } else {
            std::uint32_t raw;
            std::memcpy(&raw, &clamped, 4);
            PutU32(out, raw);
        }
    }
    return out;
}

} // namespace Engine
