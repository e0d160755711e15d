/*
 * Checks the WAV reader and writer on byte strings held in memory. Small helpers build a file from
 * the inside out, fields into a format body, bodies into chunks and chunks into a RIFF container,
 * so that a test can get exactly one part wrong. Round trips cover the writer; hand-made files
 * cover sample widths, chunk layout and the error messages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Audio/WavFile.h"
#include "Engine/Core/Errors.h"

namespace {

using Engine::WavData;
using Engine::WavFile;

// WAV numbers are stored low byte first: 22050, or 0x5622, becomes 22 56.
void U16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
void U32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The size field counts the body without its padding. A body of odd length gets one extra zero
// byte so that the next chunk starts at an even offset: "odd" is stored with size 3 and takes 12
// bytes in all.
std::string Chunk(const std::string& id, const std::string& body) {
    std::string s = id;
    U32(s, static_cast<std::uint32_t>(body.size()));
    s += body;
    if (body.size() & 1) s.push_back('\0');
    return s;
}

// A blockAlign of 0 means "work it out": two channels of 16 bits give 4 bytes. Passing a value
// lets a test state a wrong block size, or keep a plausible one when the channels or bits are the
// broken part.
std::string Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                std::uint16_t blockAlign = 0) {
    if (blockAlign == 0) blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    std::string f;
    U16(f, tag);
    U16(f, channels);
    U32(f, rate);
    U32(f, rate * blockAlign);
    U16(f, blockAlign);
    U16(f, bits);
    return f;
}

// The size covers the four letters "WAVE" and the chunks, but not the eight bytes before them.
std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    U32(s, static_cast<std::uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

TEST(WavFile, WrittenFilesReadBackInEveryWrittenFormat) {
    WavData stereo{2, 22050, {0.0f, 1.0f, -1.0f, 0.5f, 0.25f, -0.25f}};
    const WavData pcm = WavFile::Read(WavFile::Write(stereo));
    EXPECT_EQ(pcm.Channels, 2);
    EXPECT_EQ(pcm.SampleRate, 22050);
    ASSERT_EQ(pcm.Samples.size(), stereo.Samples.size());
    // 16-bit storage rounds, so each sample may be off by one step. The float format below has to
    // return the very same values.
    for (std::size_t i = 0; i < pcm.Samples.size(); ++i) EXPECT_NEAR(pcm.Samples[i], stereo.Samples[i], 1.0 / 32767);

    const WavData flt = WavFile::Read(WavFile::Write(stereo, Engine::WavSampleFormat::Float32));
    EXPECT_EQ(flt.Samples, stereo.Samples);
}

TEST(WavFile, WritingClampsOutOfRangeAndNonFiniteSamples) {
    WavData loud{1, 8000, {2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}};
    const WavData back = WavFile::Read(WavFile::Write(loud));
    EXPECT_NEAR(back.Samples[0], 1.0f, 1e-4);
    EXPECT_NEAR(back.Samples[1], -1.0f, 1e-4);
    EXPECT_EQ(back.Samples[2], 0.0f);
}

TEST(WavFile, ReadsEveryIntegerAndFloatWidth) {
    struct Case {
        const char* name;
        std::uint16_t tag;
        std::uint16_t bits;
        std::string sample; // one mono sample
        float expected;
    };
    std::string f32(4, '\0'), f64(8, '\0');
    const float half = -0.5f;
    const double quarter = 0.25;
    std::memcpy(f32.data(), &half, 4);
    std::memcpy(f64.data(), &quarter, 8);
    // Integers are scaled by half their range: the 8-bit 0xC0 is 192, and (192 - 128) / 128 = 0.5,
    // while the 16-bit 0xC000 is -16384, and -16384 / 32768 = -0.5. The explicit string lengths
    // matter, because a zero byte would otherwise end the literal early.
    const std::vector<Case> cases = {
        {"8-bit unsigned", 1, 8, std::string("\xC0", 1), 0.5f},
        {"16-bit", 1, 16, std::string("\x00\xC0", 2), -0.5f},
        {"24-bit negative", 1, 24, std::string("\x00\x00\xC0", 3), -0.5f},
        {"32-bit", 1, 32, std::string("\x00\x00\x00\x40", 4), 0.5f},
        {"float 32", 3, 32, f32, -0.5f},
        {"float 64", 3, 64, f64, 0.25f},
    };
    for (const Case& c : cases) {
        const WavData wav = WavFile::Read(Riff(Chunk("fmt ", Fmt(c.tag, 1, 8000, c.bits)) + Chunk("data", c.sample)));
        ASSERT_EQ(wav.Samples.size(), 1u) << c.name;
        EXPECT_NEAR(wav.Samples[0], c.expected, 1e-6) << c.name;
    }
}

TEST(WavFile, SkipsOtherChunksHonoursPaddingAndReadsExtensibleFormat) {
    // WAVE_FORMAT_EXTENSIBLE: the real format is the sub-format GUID's first two bytes.
    std::string ext = Fmt(0xFFFE, 1, 44100, 16);
    // The extension is 22 bytes long: 2 for the valid bits, 4 for the channel mask and 16 for the
    // GUID, which is written as its first two bytes and 14 more.
    U16(ext, 22);
    U16(ext, 16);
    U32(ext, 4);
    U16(ext, 1); // PCM
    ext += std::string(14, '\0');
    // The three-byte LIST body comes first, so a reader that forgets the padding byte looks for
    // "fmt " one byte too early.
    const std::string bytes = Riff(Chunk("LIST", "odd") + Chunk("fmt ", ext) + Chunk("data", std::string("\xFF\x7F\x00\x00\x01", 5)));
    const WavData wav = WavFile::Read(bytes);
    EXPECT_EQ(wav.SampleRate, 44100);
    // Two whole samples; the trailing odd byte is not a sample.
    ASSERT_EQ(wav.Samples.size(), 2u);
    EXPECT_NEAR(wav.Samples[0], 32767.0f / 32768.0f, 1e-6);
    EXPECT_EQ(wav.Samples[1], 0.0f);
}

TEST(WavFile, RefusesBrokenFilesSayingWhy) {
    const std::string pcm16 = Fmt(1, 1, 8000, 16);
    const std::string data = Chunk("data", std::string(4, '\0'));
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // Cutting two bytes leaves a data chunk that claims four bytes and has two.
    std::string truncated = Riff(Chunk("fmt ", pcm16) + data);
    truncated.resize(truncated.size() - 2);
    const std::vector<Case> cases = {
        {"empty", "", "no RIFF/WAVE header"},
        {"not a wave", std::string("RIFF\0\0\0\0AVI LIST", 16), "no RIFF/WAVE header"},
        {"no format", Riff(data), "no fmt chunk"},
        {"no data", Riff(Chunk("fmt ", pcm16)), "no data chunk"},
        {"chunk past the end", truncated, "runs past the end"},
        {"no channels", Riff(Chunk("fmt ", Fmt(1, 0, 8000, 16, 2)) + data), "0 channels"},
        {"12 bits", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 12, 2)) + data), "12 bits per sample"},
        {"wrong block size", Riff(Chunk("fmt ", Fmt(1, 2, 8000, 16, 2)) + data), "block size"},
        {"compressed", Riff(Chunk("fmt ", Fmt(2, 1, 8000, 16)) + data), "sample format 2"},
        {"zero rate", Riff(Chunk("fmt ", Fmt(1, 1, 0, 16)) + data), "sample rate 0"},
    };
    // Each case spoils one thing, and the text searched for names it, so a file refused for
    // another reason fails the test too.
    for (const Case& c : cases) {
        try {
            WavFile::Read(c.bytes);
            ADD_FAILURE() << c.name << " was read";
        } catch (const Engine::InvalidDataError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

TEST(WavFile, RefusesToWriteWhatNoWavFileHolds) {
    EXPECT_THROW(WavFile::Write({0, 8000, {}}), Engine::ArgumentError);
    EXPECT_THROW(WavFile::Write({1, 0, {}}), Engine::ArgumentError);
    // Three samples cannot be shared out evenly between two channels.
    EXPECT_THROW(WavFile::Write({2, 8000, {0.0f, 0.0f, 0.0f}}), Engine::ArgumentError);
}

} // namespace
