#pragma once
// JRO's JetEngine: compaction of a database file into a new file.
#include <QString>

namespace vb::JRO {

class JetEngine {
public:
    // source and target are ";Data Source=<path>" texts (a bare path is taken
    // as well). The target is written as a compacted copy of the source.
    // Raises 3024 when the source is missing, 3343/3049 when it is no
    // database or damaged, 3204 when the target exists, 3045 when a handle
    // holds the source open. A Jet source (the Windows program's file) is
    // written as a file of this program with every table, key and row.
    void CompactDatabase(const QString& sourceConnection, const QString& targetConnection);
};

// The runtime's CreateObject for the one class the program creates by name:
// "JRO.JetEngine". Other names raise error 429.
JetEngine CreateJetEngine(const QString& progId = QStringLiteral("JRO.JetEngine"));

} // namespace vb::JRO
