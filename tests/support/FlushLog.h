#pragma once
// Every path flushed to disk while a FlushLog lives, for tests of the files
// the program puts in place by rename.
#include "platform/base/SaveFile.h"

#include <QStringList>

class FlushLog {
public:
    FlushLog() { fileops::SetFlushWatcherForTests([this](const QString& p) { paths << p; }); }
    ~FlushLog() { fileops::SetFlushWatcherForTests({}); }
    FlushLog(const FlushLog&) = delete;
    FlushLog& operator=(const FlushLog&) = delete;
    QStringList paths;
};
