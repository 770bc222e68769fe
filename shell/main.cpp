// The program: the runtime starts it by loading the main menu.
#include <QApplication>

#include "common/ProgramIdentity.h"
#include "platform/forms/Form.h"
#include "shell/Fonts.h"
#include "shell/QtJapanese.h"
#include "shell/Quarvel.h"

int main(int argc, char** argv)
{
    vb::SetProgramIdentity(QuarvelIdentity());
    QApplication app(argc, argv);
    QApplication::setApplicationName(vb::Identity().title);
    // Its windows belong to the installed desktop entry (quarvel.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("quarvel"));
    SubstituteJapaneseFonts();
    RefuseUndrawableText();
    LoadQtJapanese();
    QApplication::setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 11));

    // The menu's load runs the whole start-up and shows the menu; the
    // program ends through the menu's 終了, or when the start-up fails or an
    // untrapped error ends it, which the exit status reports.
    vb::Forms::Get<Quarvel>();
    const int result = vb::Ended() ? 0 : app.exec();
    return Quarvel::StartupFailed() || vb::EndedByError() ? 1 : result;
}
