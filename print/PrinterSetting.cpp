/*
 * Keeps one global snapshot of the current printer, which a restore plays back by selecting the
 * printer by name and then setting its paper step by step. SavePrinterState has to run first,
 * because the restore uses whatever the snapshot holds. The printer name in the settings store is
 * separate: reading or saving it neither selects a printer nor touches the snapshot.
 */
#include "print/PrinterSetting.h"

#include <exception>

#include "platform/ini/Settings.h"
#include "platform/printer/Printer.h"

PrinterState SavedPrinterState;

namespace {

// Runs one step; an error in it is ignored and the next step runs.
template <typename Step>
void IgnoringErrors(Step step)
{
    // Exceptions not derived from std::exception still reach the caller.
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

void SavePrinterState()
{
    const vb::PrinterObject& printer = vb::Printer();
    SavedPrinterState.DeviceName = printer.DeviceName();
    SavedPrinterState.PaperSize = printer.PaperSize();
    SavedPrinterState.Width = printer.Width();
    SavedPrinterState.Height = printer.Height();
    SavedPrinterState.Orientation = printer.Orientation();
}

void SelectPrinter(const QString& name, const PrintUser& user)
{
    // The first match ends the search, so among printers of equal name the lowest index wins.
    IgnoringErrors([&] {
        const vb::PrintersCollection& printers = vb::Printers();
        for (int i = 0; i < printers.Count(); ++i) {
            if (printers(i).DeviceName() == name) {
                vb::SetPrinter(printers(i));
                user.LetEventsRun();
                return;
            }
        }
    });
}

void RestorePrinterState(const PrintUser& user)
{
    // Selecting comes first so that the paper goes to the remembered printer; if that name is not
    // found, the settings below land on the printer still current.
    SelectPrinter(SavedPrinterState.DeviceName, user);
    vb::PrinterObject& printer = vb::Printer();
    if (SavedPrinterState.PaperSize == vb::papersize::User) {
        // The orientation goes first here, so that the remembered width and
        // height are set as the page lies and are not swapped afterwards.
        IgnoringErrors([&] { printer.SetOrientation(SavedPrinterState.Orientation); });
        IgnoringErrors([&] { printer.SetWidth(SavedPrinterState.Width); });
        IgnoringErrors([&] { printer.SetHeight(SavedPrinterState.Height); });
    } else {
        IgnoringErrors([&] { printer.SetPaperSize(SavedPrinterState.PaperSize); });
    }
    // Outside the user-defined case, this is the only place the orientation is put back.
    IgnoringErrors([&] { printer.SetOrientation(SavedPrinterState.Orientation); });
    user.LetEventsRun();
}

QString GetPrinterSetting(const QString& defaultName)
{
    return vb::GetSetting(PrinterSettingApp, PrinterSettingSection, PrinterSettingKey, defaultName);
}

bool SavePrinterSetting(const QString& name)
{
    return vb::SaveSetting(PrinterSettingApp, PrinterSettingSection, PrinterSettingKey, name);
}

QString PrinterSettingFile()
{
    return vb::SettingsFile(PrinterSettingApp);
}
