#pragma once
// The main menu: the program's start-up form and its hub. Its load runs the
// whole start-up (printer, era choice, database preparation, the program-wide
// connection and handles); its buttons and function keys open every other
// screen; F12 erases the documents of a kind; 終了 or Esc ends the program.
#include "platform/forms/Form.h"

#include <memory>

class QRadioButton;
class QSessionManager;
struct WorkingFileCheck;
namespace Ui {
class Quarvel;
}

class Quarvel : public vb::Form {
    Q_OBJECT
public:
    Quarvel();
    ~Quarvel() override;

    // Erases every header and detail row of the kind in DocKind.
    void DataAllDelete_Qvarl();

    // Event procedures of the buttons, option groups and the clock.
    void cmdF1_Click();
    void cmdF2_Click();
    void cmdF3_Click();
    void cmdF4_Click();
    void cmdF5_Click();
    void cmdF6_Click();
    void cmdF7_Click();
    void cmdF08_Click();
    void cmdF10_Click();
    void cmdF11_Click();
    void cmdF12_Click();
    void cmdEnd_Click();
    void Option1_Click(int Index);
    void Option3_Click(int Index);
    void Timer1_Timer();
    // The desktop session is ending (QGuiApplication::commitDataRequest).
    // Edits of the entry screen not registered yet, and the typed slot of a
    // master on the screen, are asked about with the question each asks
    // when the session manager lets the program ask: はい registers
    // them, いいえ gives them up, and the session goes on; キャンセル (or a
    // registration refused, which has said why) cancels the session's end
    // and keeps them. Where nobody may be asked, they are registered without
    // a word when the registration takes them as they are, and otherwise
    // left unwritten. Returns once the user has answered.
    void SessionEnding(QSessionManager& manager);

    // True when the last start-up could not prepare the database and ended
    // the program.
    static bool StartupFailed();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void ShowDocumentForm(const vb::FormHandle& form);
    void ShowToolForm(const vb::FormHandle& form);
    void DisableMenuButtons();
    void EnableMenuButtons();
    void ReadBackupKind();
    void SetMenuButtonsEnabled(bool enabled);
    // What stopped the preparation of the database: the cause for
    // StartupFailure's message, or a message of its own.
    struct StartupStop {
        QString cause;
        QString message;
    };
    // Compacts, upgrades and opens the working database. False, with what
    // stopped it, when it cannot be used; nothing has been shown then.
    bool PrepareDatabase(QString* conversionFailure, StartupStop* stop);
    // When the working file is damaged or no database of this program (as
    // `found` before the preparation, or after its stop), the user may keep
    // it aside (*keptAs its new path) and start on a new one from the template.
    enum class NewWorkingFile { NotDamaged, Declined, Made };
    // *carried tells what of a damaged file's rows went into the new one.
    NewWorkingFile OfferNewWorkingFile(const StartupStop& stop, const WorkingFileCheck& found, QString* keptAs,
                                       QString* carried);
    // Shows why the database cannot be used and ends the program.
    void StartupFailure(const QString& cause);
    void CloseDatabases();

    // The controls of Quarvel.ui, owned by controls_ and reached through ui.
    std::unique_ptr<Ui::Quarvel> controls_;
    Ui::Quarvel& ui;
    vb::ControlArray<QRadioButton> Option1;
    vb::ControlArray<QRadioButton> Option3;
    vb::TimerControl Timer1;
    bool shuttingDown_ = false;
};

// The kind of option button `index` of the menu's kind groups (0 見積書,
// 1 請求書, 2 支払書, 3 契約書, 4 請書, 5 納品書, 99 "すべて").
QString MenuKind(int index);
