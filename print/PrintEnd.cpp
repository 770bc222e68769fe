#include "print/PrintEnd.h"

#include "common/GridRows.h"
#include "platform/base/Paths.h"
#include "platform/printer/Printer.h"

#include <QDir>
#include <QFileInfo>

QString WrittenPdfLine()
{
    const vb::PrintJobRecord& job = vb::Printer().LastJob();
    if (job.deviceName != vb::PdfPrinterName || !job.completed || job.fileName.isEmpty())
        return QString();
    const QFileInfo file(job.fileName);
    // The folder as the user finds it from the drive; outside the drive (a
    // drive folder given as a link, say) its whole path.
    QString folder = QDir(paths::ProgramDrive()).relativeFilePath(file.absolutePath());
    if (folder.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(folder))
        folder = file.absolutePath();
    return QStringLiteral("%1 に %2 を作成しました。").arg(QDir::toNativeSeparators(folder), file.fileName());
}

QString PrintEndedMessage()
{
    const QString pdf = WrittenPdfLine();
    using gridrows::CrLf;
    return QStringLiteral("印刷処理が終了しました。") + CrLf + CrLf + (pdf.isEmpty() ? QString() : pdf + CrLf + CrLf)
           + QStringLiteral("『ＯＫ』ボタンをクリックして下さい。");
}
