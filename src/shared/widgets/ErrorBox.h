#pragma once

#include <QString>

namespace tome {

inline constexpr const char* kStartupErrorCode = "QMP0042170#0001";
inline constexpr const char* kBackupErrorCode = "QMP0042170#0002";
inline constexpr const char* kRestoreErrorCode = "QMP0042170#0003";

QString errorBoxText(const QString& code);

// Shows the error box with the code and ends the program.
void showErrorBoxAndEnd(const QString& code);

} // namespace tome
