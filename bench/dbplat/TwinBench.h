#pragma once
// The benchmarks that run beside a bare-SQLite twin, and the reporter that
// prints each pair's times and their ratio after the usual output: with
// --benchmark_repetitions, the medians and the ratio of the best repetitions
// (bench/Repetitions.h).
#include "bench/Repetitions.h"

#include <map>
#include <string>

#include <benchmark/benchmark.h>

void RegisterTwinBenchmarks();
void RegisterSortBenchmarks();

class TwinReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Times {
        benchreps::Repeated real, cpu;
        benchmark::TimeUnit unit = benchmark::kNanosecond;
    };
    struct Pair {
        Times layer, bare;
    };
    std::map<std::string, Pair> pairs_;
};
