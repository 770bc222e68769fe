// The start-up's conversion of the Windows program's Jet working file.
#include "db/JetWorkingFile.h"

#include "db/FailureCause.h"

#include <QDir>
#include <QFileInfo>

#include "db/Upgrade.h"
#include "platform/base/Paths.h"
#include "platform/base/SaveFile.h"
#include "platform/conv/Conversions.h"
#include "platform/db/Jro.h"
#include "platform/db/MdbReader.h"

using namespace vb;

bool IsJetWorkingFile(const QString& path)
{
    return dbcore::IsJetFile(paths::Resolve(path));
}

QString KeptJetName(const QString& file, const QDateTime& when)
{
    return KeptAsideName(file, QStringLiteral("jet"), when);
}

QString KeptAsideName(const QString& file, const QString& why, const QDateTime& when)
{
    const QFileInfo info(file);
    const QString stem = info.dir().filePath(info.completeBaseName() + u'_' + why + u'_'
                                             + when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString name = stem + QStringLiteral(".mdb");
    for (int n = 2; fileops::Exists(name); ++n)
        name = stem + QStringLiteral("_%1.mdb").arg(n);
    return name;
}

int ConvertJetWorkingFile(const QString& file, const QString& copyName, JetConversion* outcome)
{
    JetConversion ignored;
    JetConversion& out = outcome ? *outcome : ignored;
    const QString cannot = QStringLiteral("Windows 版のデータベース（Jet 形式）を変換できません。");
    try {
        JRO::CreateJetEngine(QStringLiteral("JRO.JetEngine"))
            .CompactDatabase(QStringLiteral(";Data Source=") + file, QStringLiteral(";Data Source=") + copyName);
    } catch (const RuntimeError& e) {
        out.failure = cannot + FailureCause(e);
        return CompactError;
    }
    // The original is copied under a name of its own (never over another
    // file, not even one of a second conversion in the same second), then
    // the converted file replaces it in one rename: the working file's name
    // never stands empty, whenever the power fails.
    QString kept;
    for (int attempt = 0; attempt < 3 && kept.isEmpty(); ++attempt) {
        const QString name = KeptJetName(file, Now().toDateTime());
        if (fileops::CopyInPlace(file, name, fileops::Existing::Keep))
            kept = name;
    }
    if (kept.isEmpty()) {
        fileops::Kill(copyName);
        out.failure = cannot + QStringLiteral("元のファイルを残せません。");
        return CompactError;
    }
    if (!fileops::PutInPlace(copyName, file)) {
        fileops::Kill(kept);
        fileops::Kill(copyName);
        out.failure = cannot + QStringLiteral("変換したファイルを置けません。");
        return CompactError;
    }
    out.keptAs = kept;
    return CompactOk;
}
