#pragma once
// What a restore does besides bringing back the documents chosen, read
// before it runs so that its question can say so: when the backup was made,
// and how many stored documents go with nothing of the backup in their
// place. Nothing here writes.
#include <QDateTime>
#include <QString>
#include <vector>

#include "db/Backup.h"

// When the backup file was made: the time its name carries ("Delbrane" +
// yyyyMMddHHmmss + ".mdb"), else the file's last change; invalid when the
// file is not there.
QDateTime BackupTime(const QString& path);

// The stored documents of `kind` that a restore of the backup's documents
// `held` (the kind's entries of the backup file), `from` to `to` (999 to 999
// every one), in `mode` removes and puts back none of: with 全面置き換え
// every stored one the restore does not bring back (those made since the
// backup among them), with 上書き更新 the stored ones of the range that the
// backup lacks. `stored` are the kind's entries of the working database.
long DocumentsRestoreRemoves(const std::vector<BackupEntry>& stored, const std::vector<BackupEntry>& held, long from,
                             long to, RestoreMode mode);
