#pragma once
// What the user is told when a print has ended: the document screens' end
// message, and for a job on the built-in printer "PDF" the line that names
// the file it wrote, which the list print shows on its screen's status line.
#include <QString>

// "QTX/PDF に 見積書_00012_20261212-141530.pdf を作成しました。": the folder
// of the file the last job wrote, under the program's drive, and its name.
// Empty unless the last job went to "PDF" and was completed.
QString WrittenPdfLine();

// The document screens' message when their print has ended, with
// WrittenPdfLine after its first line when there is one.
QString PrintEndedMessage();
// Its title.
inline const QString PrintEndedTitle = QStringLiteral("印刷終了");
