// gcc instruments edges with calls to __sanitizer_cov_trace_pc, which libFuzzer no longer
// reads. Each call marks one of libFuzzer's inline 8-bit counters, picked by hashing the
// calling place with the previous one, so libFuzzer sees new paths as new counters.
#include <cstdint>

namespace {

constexpr unsigned Counters = 1u << 18;
alignas(64) unsigned char counters[Counters];
// One table entry per counter, as libFuzzer expects: a fake pc and no flags.
std::uintptr_t places[2 * Counters];
thread_local std::uintptr_t previous = 0;

} // namespace

extern "C" void __sanitizer_cov_8bit_counters_init(unsigned char* begin, unsigned char* end);
extern "C" void __sanitizer_cov_pcs_init(const std::uintptr_t* begin, const std::uintptr_t* end);

__attribute__((no_sanitize_coverage, constructor)) static void RegisterCounters() {
    for (unsigned i = 0; i < Counters; ++i) places[2 * i] = i + 1;
    __sanitizer_cov_8bit_counters_init(counters, counters + Counters);
    __sanitizer_cov_pcs_init(places, places + 2 * Counters);
}

extern "C" __attribute__((no_sanitize_coverage, no_sanitize_address)) void __sanitizer_cov_trace_pc() {
    const auto place = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    const std::uintptr_t hashed = (place ^ (place >> 15)) * 0x9E3779B1u;
    const std::uintptr_t index = (hashed ^ previous) & (Counters - 1);
    ++counters[index];
    previous = (hashed & (Counters - 1)) >> 1;
}

// gcc also reports float comparisons, which libFuzzer has no use for.
extern "C" __attribute__((no_sanitize_coverage)) void __sanitizer_cov_trace_cmpf(float, float) {}
extern "C" __attribute__((no_sanitize_coverage)) void __sanitizer_cov_trace_cmpd(double, double) {}
