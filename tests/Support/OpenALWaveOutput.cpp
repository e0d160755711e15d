/*
 * Writes an OpenAL Soft configuration that picks the wave driver, names it in the process
 * environment, and lets a suite read the mixed sound back from its temporary folder. The
 * environment variables stay set after the folder is dropped.
 */
#include "OpenALWaveOutput.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "Engine/Platform/TempFolder.h"

namespace TestSupport {

std::string UseOpenALWaveOutput(const std::string& folder) {
    const std::string wave = folder + "/out.wav";
    const std::string config = folder + "/alsoft.conf";
    std::ofstream out(config, std::ios::trunc);
    out << "[general]\ndrivers = wave\n\n[wave]\nfile = " << wave << "\n";
    if (!out) throw std::runtime_error("cannot write " + config);
    // Closing flushes the text before the environment points at the file.
    out.close();
    ::setenv("ALSOFT_CONF", config.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    return wave;
}

std::unique_ptr<TempFolder> OpenALWaveOutputTest::folder_;

void OpenALWaveOutputTest::SetUpTestSuite() {
    folder_ = std::make_unique<TempFolder>();
    UseOpenALWaveOutput(folder_->Path());
}

void OpenALWaveOutputTest::TearDownTestSuite() { folder_.reset(); }

std::string OpenALWaveOutputTest::WrittenWave() { return folder_->Read("out.wav"); }

} // namespace TestSupport
