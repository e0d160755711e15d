#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

class TempFolder;

namespace TestSupport {

// Points OpenAL Soft at its wave-file writer as the sound card, mixing in real time into
// "<folder>/out.wav". OpenAL reads its configuration once per process, on its first call,
// so call this before anything opens a device. Returns the path of the wave file.
std::string UseOpenALWaveOutput(const std::string& folder);

// A suite whose sound card is that wave writer, in a folder the suite keeps for its whole
// run (one such suite per test binary, as OpenAL configures itself once).
class OpenALWaveOutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // What the device has mixed into the wave file so far.
    static std::string WrittenWave();

private:
    static std::unique_ptr<TempFolder> folder_;
};

} // namespace TestSupport
