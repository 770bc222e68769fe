#pragma once
// The runtime's per-user settings store (GetSetting / SaveSetting).
//
// One INI file per application under $XDG_CONFIG_HOME (else ~/.config):
// <config>/<app>/settings.ini, a group per section. The variable is read at
// every call. Section and key names may be Japanese.
#include <QString>

namespace vb {

// The stored value, or `defaultValue` when the application, section or key
// has none. An empty application, section or key raises error 5, as the
// runtime does.
QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());

// Stores the value (creating the file and its folder). The file is written
// anew beside the one it replaces and put in its place keeping its mode,
// owner and group (fileops::PutInPlace); a link to it stays a link. False,
// with the file as it was and errno telling why, when it cannot be written.
// An empty application, section or key raises error 5.
bool SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value);

// The file that holds the application's settings (native path).
QString SettingsFile(const QString& appName);

} // namespace vb
