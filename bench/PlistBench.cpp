// How reading a property list grows with its keys: a dictionary of N frame keys, read whole. Google
// Benchmark fits the times to a curve; the fit must stay linear (an atlas of a whole game's frames
// has many thousands of keys). Numbers: bench/REPORT.md.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/resources/Plist.h"

namespace {

std::string dictionary(long keys) {
    std::string xml = "<plist><dict>";
    for (long i = 0; i < keys; ++i) {
        xml += "<key>frame" + std::to_string(i) + "</key><integer>" + std::to_string(i) + "</integer>";
    }
    return xml + "</dict></plist>";
}

void readDictionary(benchmark::State& state) {
    const std::string xml = dictionary(state.range(0));
    for (auto _ : state) {
        engine::PlistValue value = engine::parsePlist(xml);
        benchmark::DoNotOptimize(value);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(readDictionary)->RangeMultiplier(4)->Range(1250, 80000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
