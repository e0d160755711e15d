/*
 * Loads the audio catalogue from the content folder, prints figures for the first clip of each
 * event and writes that clip out as a wave file, with no expectations to pass or fail.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include "Engine/Audio/AudioClip.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/ContentResources.h"
#include "Runtime/Audio/Core/GameAudioCatalog.h"
TEST(ZzDump, Stats) {
    Engine::LocalFileSystem files; Engine::AssetTypeRegistry registry; Runtime::Audio::RegisterAudioConfigTypes(registry);
    Engine::ContentResources resources(files, Engine::ContentResources::DefaultRoot(), registry);
    auto c = resources.Load<Runtime::Audio::GameAudioCatalog>("GameAudioCatalog");
    for (auto& e : c->Events) { auto& clip = e->Clips[0]; const auto& d = clip->Data();
        // Counts the sign changes between neighbouring samples, starting at the second. Per
        // second, a pure 440 Hz tone in one channel gives about 880.
        double mean=0, rms=0; int zc=0; for (size_t i=0;i<d.size();++i){mean+=d[i];rms+=d[i]*d[i]; if(i&&((d[i]>0)!=(d[i-1]>0)))++zc;}
        mean/=d.size(); rms=std::sqrt(rms/d.size());
        std::printf("%-20s len %.2f rms %.3f dc %+.3f zcr/s %6.0f\n", e->Id.c_str(), clip->Length(), rms, mean, zc/clip->Length());
        std::ofstream("/tmp/services/wav_" + e->Id + ".wav", std::ios::binary) << clip->ToWav(); }
}
