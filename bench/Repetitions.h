#pragma once
// The times of one benchmark's repetitions, and the two figures the ratio
// tables print of them: the median, and the best (the shortest).
//
// On a shared machine the same fixed work swings: 100 MB through sha256sum,
// sixty times in a row, took 0.22 s in most runs and up to 0.41 s in a third
// of them, in stretches of a second or more. Such a stretch only ever slows
// a run, and it lands on either side of a pair at random, so with a few
// repetitions the median of one side can sit in a slow stretch and its
// twin's in a quiet one. The best repetition of each side is the work
// without the machine's share, measured the same way on both sides: the
// ratio of the bests is the one to judge a change by, and the ratio of the
// medians beside it shows how far the run swung.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace benchreps {

struct Repeated {
    std::vector<double> times;

    void add(double time) { times.push_back(time); }
    bool empty() const { return times.empty(); }

    double median() const
    {
        if (times.empty())
            return 0;
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        const size_t middle = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }
    double best() const { return times.empty() ? 0 : *std::min_element(times.begin(), times.end()); }
};

// The runs the tables take: every repetition, and the median of them,
// which stands for them where the run reports aggregates only
// (--benchmark_report_aggregates_only); then median and best are that one
// figure.
inline bool Counts(const benchmark::BenchmarkReporter::Run& run)
{
    using Run = benchmark::BenchmarkReporter::Run;
    return !run.error_occurred
        && (run.run_type == Run::RT_Iteration || (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"));
}

// Whether `run` is the median of repetitions already in `times` (the
// library reports a benchmark's repetitions before their aggregates).
inline bool AlreadyIn(const benchmark::BenchmarkReporter::Run& run, const Repeated& times)
{
    return run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate && !times.empty();
}

} // namespace benchreps
