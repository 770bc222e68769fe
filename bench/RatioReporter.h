#pragma once
// The console reporter of the benchmarks that run beside a bare twin: after
// the usual output, each "<work><suffix>" time beside its twin's
// ("<work>_Bare" unless the side names another) and their ratio, a table for
// each measured side; where both report the counter "peak_MB" (the memory
// their work took at its highest, bench/PeakMemory.h), a table of it too.
// Run with --benchmark_repetitions, the time table holds the medians of the
// repetitions and their ratio, and beside them the best of each side and
// the ratio of the bests (bench/Repetitions.h says why that one is the
// verdict); the memory table holds the medians.
#include "bench/Repetitions.h"

#include <QMap>
#include <QString>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // `suffix` names the measured side ("_Layer", "_Form"), `heading` its
    // column ("layer (ms)").
    RatioReporter(const QString& suffix, const char* heading)
    {
        AddSide(suffix, heading);
    }
    // Another measured side of the same program, with a table of its own;
    // `twin` and `twinHeading` name the twin it is set against.
    void AddSide(const QString& suffix, const char* heading, const QString& twin = QStringLiteral("_Bare"),
                 const char* twinHeading = "bare (ms)")
    {
        sides_.push_back({suffix, heading, twin, twinHeading});
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!benchreps::Counts(run))
                continue;
            const QString name = QString::fromStdString(run.run_name.function_name).section('/', 0, 0);
            benchreps::Repeated& times = times_[name];
            if (benchreps::AlreadyIn(run, times))
                continue;
            // In milliseconds, whatever unit the benchmark reports in.
            times.add(run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit));
            const auto peak = run.counters.find("peak_MB");
            if (peak != run.counters.end())
                peaks_[name].add(peak->second.value);
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Side& side : sides_) {
            std::printf("\n%-20s %12s %16s %8s %12s %12s %8s\n", "work", side.heading, side.twinHeading, "ratio", "best",
                        "twin best", "ratio");
            for (auto it = times_.cbegin(); it != times_.cend(); ++it) {
                if (!it.key().endsWith(side.suffix))
                    continue;
                const QString name = it.key().chopped(side.suffix.size());
                const auto bare = times_.constFind(name + side.twin);
                if (bare == times_.cend())
                    continue;
                std::printf("%-20s %12.4g %16.4g %7.2fx %12.4g %12.4g %7.2fx\n", qPrintable(name), it->median(),
                            bare->median(), it->median() / bare->median(), it->best(), bare->best(),
                            it->best() / bare->best());
            }
            std::printf("\n%-20s %12s %16s %8s\n", "work", "peak MB", "twin peak MB", "ratio");
            for (auto it = peaks_.cbegin(); it != peaks_.cend(); ++it) {
                if (!it.key().endsWith(side.suffix))
                    continue;
                const QString name = it.key().chopped(side.suffix.size());
                const auto bare = peaks_.constFind(name + side.twin);
                if (bare == peaks_.cend())
                    continue;
                std::printf("%-20s %12.1f %16.1f %7.2fx\n", qPrintable(name), it->median(), bare->median(),
                            it->median() / std::max(bare->median(), 0.1));
            }
        }
    }

private:
    struct Side {
        QString suffix;
        const char* heading;
        QString twin;
        const char* twinHeading;
    };
    std::vector<Side> sides_;
    QMap<QString, benchreps::Repeated> times_;
    QMap<QString, benchreps::Repeated> peaks_;
};
