#pragma once

namespace tome {

// Records where the catalogue is installed: five values, always in the same
// order, each written at once. Throws settingsstore::SettingsError when a
// value cannot be written; the values before it stay written.
void writeInstallRecord();

} // namespace tome
