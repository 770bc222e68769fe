#pragma once
// The benchmarks that run beside a bare-SQLite twin, and the reporter that
// prints each pair's times and their ratio after the usual output.
#include <map>
#include <set>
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
        double real = 0;
        double cpu = 0;
        benchmark::TimeUnit unit = benchmark::kNanosecond;
    };
    struct Pair {
        Times layer, bare;
    };
    std::map<std::string, Pair> pairs_;
    std::set<std::string> medians_;
};
