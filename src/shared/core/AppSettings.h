#pragma once

#include <QString>

namespace tome {

// The application folder's own settings file. It holds the catalogue's
// database password, so it is readable by its owner alone and its values are
// never logged or shown.
namespace appsettings {

// The password, or an empty text when the file or the value is missing.
QString databasePassword(const QString& settingsFile);

// Writes a new settings file with owner-only access; refuses to replace one.
// Returns false when the file exists already or cannot be written.
bool createSettingsFile(const QString& settingsFile, const QString& password);

} // namespace appsettings
} // namespace tome
