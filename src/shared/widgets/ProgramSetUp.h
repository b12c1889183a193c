#pragma once

#include <QString>

class QApplication;

namespace tome {

// What each program of the catalogue sets up before its first window: its
// name, the catalogue's look and the title every message box carries.
void setUpProgram(QApplication& app, const QString& name, const QString& title);

} // namespace tome
