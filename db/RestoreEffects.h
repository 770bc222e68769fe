#pragma once
// When a backup was made, read before a restore so that its question can
// say so (what the restore does to the stored documents is counted by
// RestoreEffects of db/Backup.h). Nothing here writes.
#include <QDateTime>
#include <QString>

// When the backup file was made: the time its name carries ("Delbrane" +
// yyyyMMddHHmmss + ".mdb"), else the file's last change; invalid when the
// file is not there.
QDateTime BackupTime(const QString& path);

