/*
 * Fills three list widgets from the file system: drives, a folder with its ancestors and
 * subfolders, and the files of a folder. Paths are made absolute and clean before they are stored
 * or compared, so plain text comparison is enough. Each list rebuilds its rows in Refresh with its
 * own signals blocked; changes are announced outside it. The lists do not know each other: handing
 * a chosen drive or folder on to the next list is left to the code that listens to their signals.
 */
#include "platform/forms/FileLists.h"

#include "platform/base/Paths.h"
#include "platform/base/Variant.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QWheelEvent>

namespace vb {

namespace {

// A folder of the file system as the lists show it; error 76 when the path
// is no folder.
QString FolderOf(const QString& path)
{
    const QFileInfo info(paths::Resolve(path));
    if (!info.isDir())
        throw RuntimeError(76, QStringLiteral("パスが見つかりません。"));
    return QDir::cleanPath(info.absoluteFilePath());
}

// The added slash keeps "/mnt/data2" from counting as inside "/mnt/data". A root that ends in a
// slash already, such as "/", is used as it is, since "//" would match no clean path.
bool Inside(const QString& path, const QString& root)
{
    return path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

} // namespace

// ---- Drives ---------------------------------------------------------------------

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        changed_ = true;
        emit driveChanged();
    });
    // Qt sends currentIndexChanged before activated, so a new choice has set changed_ by now and
    // is not announced twice. Choosing the same entry again sends activated alone.
    connect(this, &QComboBox::activated, this, [this] {
        if (!changed_)
            emit driveChanged();
        changed_ = false;
    });
    Refresh();
    // Blocking also keeps the handlers above from running, so changed_ stays false.
    QSignalBlocker block(this);
    // The drive of the current folder; the program's drive when no listed
    // drive holds it.
    try {
        Drive(QDir::currentPath());
    } catch (const RuntimeError&) {
        setCurrentIndex(0);
    }
}

void DriveListBox::showPopup()
{
    // A drive set in code leaves changed_ true, as no activated follows it. Without this reset,
    // choosing the same drive next would announce nothing.
    changed_ = false;
    QComboBox::showPopup();
}

void DriveListBox::keyPressEvent(QKeyEvent* e)
{
    changed_ = false;
    QComboBox::keyPressEvent(e);
}

void DriveListBox::wheelEvent(QWheelEvent* e)
{
    changed_ = false;
    QComboBox::wheelEvent(e);
}

QString DriveListBox::Drive() const { return currentText(); }

void DriveListBox::Drive(const QString& path)
{
    // The drive whose folder holds the path most closely.
    const QString folder = QDir::cleanPath(QFileInfo(paths::Resolve(path)).absoluteFilePath());
    // The longest matching root wins: "/mnt/data/x" lies inside both "/" (1 character) and
    // "/mnt/data" (9), so the latter is chosen.
    int best = -1;
    for (int i = 0; i < count(); ++i)
        if (Inside(folder, itemText(i)) && (best < 0 || itemText(i).size() > itemText(best).size()))
            best = i;
    if (best < 0)
        throw RuntimeError(68, QStringLiteral("デバイスが準備されていません。"));
    setCurrentIndex(best);
}

void DriveListBox::Refresh()
{
    // Read before clear() below loses it.
    const QString chosen = currentText();
    QStringList drives{QDir::cleanPath(paths::ProgramDrive())};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = QDir::cleanPath(volume.rootPath());
        // These are text prefixes, so a volume mounted at /run/media/usb is left out too, whatever
        // its type.
        const QByteArray type = volume.fileSystemType();
        if (!volume.isValid() || !volume.isReady() || drives.contains(root) || type == "proc" || type == "sysfs"
            || type == "tmpfs" || type == "devtmpfs" || type == "overlay" || root.startsWith(QLatin1String("/proc"))
            || root.startsWith(QLatin1String("/sys")) || root.startsWith(QLatin1String("/dev"))
            || root.startsWith(QLatin1String("/run")))
            continue;
        drives << root;
    }
    QSignalBlocker block(this);
    clear();
    addItems(drives);
    // When the chosen drive is gone, indexOf gives -1 and the choice falls back to entry 0, the
    // program's drive.
    setCurrentIndex(std::max(0, int(drives.indexOf(chosen))));
}

// ---- Folders ----------------------------------------------------------------------

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        Path(item->data(Qt::UserRole).toString());
    });
    QSignalBlocker block(this);
    Path(QDir::currentPath());
}

QString DirListBox::Path() const { return path_; }

void DirListBox::Path(const QString& path)
{
    // Throws before path_ is touched, so a failed call leaves the list as it was.
    const QString folder = FolderOf(path);
    const bool changed = folder != path_;
    path_ = folder;
    Refresh();
    // Sent after the rebuild, so listeners find the new entries. Opening the same folder again
    // only rereads it.
    if (changed)
        emit pathChanged();
}

void DirListBox::Refresh()
{
    QStringList chain;
    // Walks up until there is no parent: "/home/user" gives "/", "/home", "/home/user", and open_
    // becomes 2.
    for (QDir d(path_);; ) {
        chain.prepend(d.absolutePath());
        if (!d.cdUp())
            break;
    }
    const QDir open(path_);
    const QStringList subfolders = open.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QSignalBlocker block(this);
    clear();
    for (const QString& folder : chain) {
        auto* item = new QListWidgetItem(QFileInfo(folder).fileName().isEmpty() ? folder : QFileInfo(folder).fileName(), this);
        item->setData(Qt::UserRole, folder);
    }
    open_ = int(chain.size()) - 1;
    for (const QString& name : subfolders) {
        auto* item = new QListWidgetItem(QStringLiteral("  ") + name, this);
        // The full path travels with the row; the indented text is for display only.
        item->setData(Qt::UserRole, open.absoluteFilePath(name));
    }
    setCurrentRow(open_);
}

// With open_ 2, row 4 is entry 1, row 2 is -1 and row 0 is -3, the lowest index the setter
// accepts.
int DirListBox::ListIndex() const { return currentRow() - open_ - 1; }

void DirListBox::ListIndex(int index)
{
    const int row = open_ + 1 + index;
    if (row < 0 || row >= count())
        rterr::Raise(rterr::InvalidPropertyValue);
    setCurrentRow(row);
}

int DirListBox::ListCount() const { return count() - open_ - 1; }

QString DirListBox::List(int index) const
{
    const int row = open_ + 1 + index;
    return row >= 0 && row < count() ? item(row)->data(Qt::UserRole).toString() : QString();
}

// ---- Files --------------------------------------------------------------------------

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    QSignalBlocker block(this);
    Path(QDir::currentPath());
}

QString FileListBox::Path() const { return path_; }

void FileListBox::Path(const QString& path)
{
    path_ = FolderOf(path);
    Refresh();
}

QString FileListBox::Pattern() const { return pattern_; }

void FileListBox::Pattern(const QString& pattern)
{
    pattern_ = pattern;
    Refresh();
}

QString FileListBox::FileName() const
{
    // Qt keeps the current item apart from the selection, so a file can have the focus without
    // being chosen.
    const QListWidgetItem* item = currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void FileListBox::keyPressEvent(QKeyEvent* e)
{
    static const QList<int> moves = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
    QListWidgetItem* focused = currentItem();
    // The base class would move on from the focused file, so the first Down would skip it.
    if (focused && !focused->isSelected() && e->modifiers() == Qt::NoModifier && moves.contains(e->key())) {
        focused->setSelected(true);
        e->accept();
        return;
    }
    QListWidget::keyPressEvent(e);
}

void FileListBox::Refresh()
{
    QList<QRegularExpression> patterns;
    for (const QString& p : pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // "*.*" matches every name, with or without a dot, as on Windows.
        const QString glob = p.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : p.trimmed();
        // The expression is anchored at both ends: "*.txt" does not match "a.txt.bak".
        patterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(glob),
                                       QRegularExpression::CaseInsensitiveOption);
    }
    QStringList files;
    for (const QString& name : QDir(path_).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        for (const QRegularExpression& re : patterns)
            if (re.match(name).hasMatch()) {
                files << name;
                // A file that fits several patterns is listed once.
                break;
            }
    QSignalBlocker block(this);
    clear();
    addItems(files);
    setCurrentRow(-1);
}

} // namespace vb
