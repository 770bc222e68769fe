#pragma once
// Native paths: the folder that holds one, and the file one leads to
// through symbolic links.
#include <QString>

namespace fileops {

// The folder that holds a native path ("." for a bare name).
QString FolderOf(const QString& path);

// The file `path` (native) leads to: symbolic links followed to their end,
// a relative link read from its own folder, the folder of the result in its
// canonical spelling when it exists. `path` itself when it is no link.
QString LinkedFile(const QString& path);

} // namespace fileops
