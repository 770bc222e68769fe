#pragma once
// The runtime's drive, folder and file lists, on plain Qt widgets, for the
// screens where the user picks a folder or a file. Paths are native paths.
//
// A .ui file places them as promoted widgets (class vb::DriveListBox, ...,
// header "platform/forms/FileLists.h"). Their events are wired as any
// control's: OnChange for the drive and folder lists (raised whenever Drive or
// Path changes, by the user or in code), OnClick for the file list (a file
// chosen by the user, or ListIndex set in code).
#include <QComboBox>
#include <QListWidget>

namespace vb {

// The drives: the program's drive first (the current drive), then the roots
// of the other mounted file systems. A drive the user chooses raises Change
// even when it was chosen already, so that choosing a drive always opens it
// (in a list that holds only the program's drive, too); set in code, Change
// comes only when the drive changes.
class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);
    // The chosen drive (its folder).
    QString Drive() const;
    // Chooses the drive that holds `path`; error 68 when there is none.
    void Drive(const QString& path);
    // Reads the drives again, keeping the choice.
    void Refresh();
    void showPopup() override;
signals:
    void driveChanged();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    // The drive changed since the user began choosing: Change is raised already.
    bool changed_ = false;
};

// The folders: the open folder's ancestors from the root, the open folder
// itself (entry -1) and its subfolders (entries 0 to ListCount - 1), by name.
// Entry -2 is the parent, -3 its parent, and so on. A double-click or Enter
// on an entry opens it (Path changes); a single click only marks it
// (ListIndex). It starts at the process's current folder.
class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);
    QString Path() const;
    // Opens a folder; error 76 when it is no folder.
    void Path(const QString& path);
    // Index of the marked entry (-1 for the open folder) and the full path of
    // an entry ("" for an index outside the list).
    int ListIndex() const;
    void ListIndex(int index);
    int ListCount() const;
    QString List(int index) const;
    void Refresh();
signals:
    void pathChanged();

private:
    int open_ = -1;   // row of the open folder
    QString path_;
};

// The files of a folder that match Pattern ("*.*" by default; several
// patterns separated by ";"), by name, matched without regard to case. The
// generic list functions (ListIndex, List, ListCount, Selected) apply.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);
    QString Path() const;
    // Lists the files of a folder (none chosen); error 76 when it is no folder.
    void Path(const QString& path);
    QString Pattern() const;
    void Pattern(const QString& pattern);
    // The chosen file's name, "" when none is chosen.
    QString FileName() const;
    void Refresh();

protected:
    // An arrow key while no file is chosen chooses the file the focus is on
    // (the first when the list has just got the focus), as on Windows.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
};

} // namespace vb
