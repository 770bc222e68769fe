#pragma once
// The peak memory of a piece of work: the process's resident size at its
// highest while the work ran, above what it was when the work began (Linux:
// the peak is set back to the present size before the work, and the heap
// freed before gives its pages back first).
//
// Giving the heap back costs the work a page fault for every page it takes
// again, which a running program (that never gives its heap back) does not
// pay, and which costs far more on some machines than the work itself. So
// the peak is measured on a round of its own, untimed, before the timed
// rounds (`PeakOf`), and the timed rounds run on the heap as work leaves it.
#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <malloc.h>

namespace benchmem {

// A field of /proc/self/status in megabytes ("VmRSS", "VmHWM").
inline double StatusMB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

class PeakMemory {
public:
    // Starts a measurement: the resident size now, the peak set back to it.
    void start()
    {
        malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        base_ = StatusMB("VmRSS");
    }
    // Ends it: the highest growth of all measurements so far, in MB.
    double stop()
    {
        peak_ = std::max(peak_, StatusMB("VmHWM") - base_);
        return peak_;
    }

private:
    double base_ = 0;
    double peak_ = 0;
};

// The peak memory of one round of `work` (what it allocates and keeps until
// it returns), in MB; run untimed, before the timed rounds.
template <class Work>
double PeakOf(Work&& work)
{
    PeakMemory memory;
    memory.start();
    work();
    return memory.stop();
}

} // namespace benchmem
