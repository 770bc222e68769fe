#pragma once
// The module PrinterSetting: remembers the printer current at start-up and
// puts it back at the end, and makes a printer current by its name.
#include <QString>

#include "print/PrintUser.h"

// The printer setting in the per-user settings store.
inline const QString PrinterSettingApp = QStringLiteral("QUARVEL");
inline const QString PrinterSettingSection = QStringLiteral("プリンタ");
inline const QString PrinterSettingKey = QStringLiteral("印刷用ドライバ名");

struct PrinterState {
    QString DeviceName;
    int PaperSize = 0;
    long Width = 0;
    long Height = 0;
    int Orientation = 0;
};

// Filled by SavePrinterState, read by RestorePrinterState.
extern PrinterState SavedPrinterState;

// Copies the current printer's name, paper size, width, height and
// orientation into SavedPrinterState.
void SavePrinterState();

// Makes the installed printer whose DeviceName equals `name` exactly (letter
// case and blanks included) current; nothing changes when none does. Paper
// and orientation are not touched. Errors are ignored. Window events run
// (through `user`) once the printer has changed.
void SelectPrinter(const QString& name, const PrintUser& user);

// Makes the remembered printer current again (when installed), then puts back
// its paper size (or, for a user-defined paper, its width and height) and
// orientation, and lets window events run. Errors are ignored: a failing
// step is skipped.
void RestorePrinterState(const PrintUser& user);

// The stored printer name; `defaultName` when none is stored.
QString GetPrinterSetting(const QString& defaultName);
// Stores the printer name. False, with errno telling why, when the settings
// file cannot be written.
bool SavePrinterSetting(const QString& name);
// The file the printer name is stored in (native path).
QString PrinterSettingFile();
