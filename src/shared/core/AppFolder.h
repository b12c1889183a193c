#pragma once

#include <QString>

namespace tome {

// The folder of the running program, without a trailing "/": the catalogue,
// its pictures and its settings lie beside the programs.
QString appFolder();
// Tests point the programs at a folder of their own.
void setAppFolderOverride(const QString& folder);

QString databasePath();     // <folder>/Data_Main.mdb
QString imagesFolder();     // <folder>/Images/
QString systemFolder();     // <folder>/System/
QString tempFolder();       // <folder>/Temp/
QString settingsFilePath(); // <folder>/Tomevale.conf
QString helpFilePath();     // <folder>/Help.chm, the user manual
// <folder>/Tomevale.lock: the catalogue program's single-copy lock. It lies
// beside the catalogue it guards, so that every program that opens that
// catalogue finds it, whoever runs it and from whichever session.
QString lockFilePath();

inline constexpr const char* kDatabaseFileName = "Data_Main.mdb";
inline constexpr const char* kSettingsFileName = "Tomevale.conf";
inline constexpr const char* kHelpFileName = "Help.chm";
inline constexpr const char* kLockFileName = "Tomevale.lock";

} // namespace tome
