#pragma once
// The console reporter of the benchmarks that run beside a bare twin: after
// the usual output, each "<work><suffix>" time beside its twin's
// ("<work>_Bare" unless the side names another) and their ratio, a table for
// each measured side; where both report the counter "peak_MB" (the memory
// their work took at its highest, bench/PeakMemory.h), a table of it too.
// Run with --benchmark_repetitions, the tables hold the medians.
#include <QMap>
#include <QSet>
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
            // With repetitions, the median of them stands for the work.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type == Run::RT_Iteration || median) && !run.error_occurred) {
                const QString name = QString::fromStdString(run.run_name.function_name).section('/', 0, 0);
                if (!median && medians_.contains(name))
                    continue;
                if (median)
                    medians_.insert(name);
                // In milliseconds, whatever unit the benchmark reports in.
                times_[name] = run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
                const auto peak = run.counters.find("peak_MB");
                if (peak != run.counters.end())
                    peaks_[name] = peak->second.value;
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Side& side : sides_) {
            std::printf("\n%-20s %12s %16s %8s\n", "work", side.heading, side.twinHeading, "ratio");
            for (auto it = times_.cbegin(); it != times_.cend(); ++it) {
                if (!it.key().endsWith(side.suffix))
                    continue;
                const QString name = it.key().chopped(side.suffix.size());
                const auto bare = times_.constFind(name + side.twin);
                if (bare == times_.cend())
                    continue;
                std::printf("%-20s %12.4g %16.4g %7.2fx\n", qPrintable(name), it.value(), *bare, it.value() / *bare);
            }
            std::printf("\n%-20s %12s %16s %8s\n", "work", "peak MB", "twin peak MB", "ratio");
            for (auto it = peaks_.cbegin(); it != peaks_.cend(); ++it) {
                if (!it.key().endsWith(side.suffix))
                    continue;
                const QString name = it.key().chopped(side.suffix.size());
                const auto bare = peaks_.constFind(name + side.twin);
                if (bare == peaks_.cend())
                    continue;
                std::printf("%-20s %12.1f %16.1f %7.2fx\n", qPrintable(name), it.value(), *bare,
                            it.value() / std::max(*bare, 0.1));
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
    QMap<QString, double> times_;
    QMap<QString, double> peaks_;
    QSet<QString> medians_;
};
