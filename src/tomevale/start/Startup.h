#pragma once

class QApplication;

namespace tome {
class SingleInstance;
}

namespace tome::start {

enum class StartResult { Running, AlreadyRunning, Failed };

// The program's start: refuses a second copy, opens the catalogue, writes
// the installation record and shows the splash window. A single-copy lock
// that cannot be used, and any failure after the single-copy test, show the
// start-up error box.
StartResult Main(tome::SingleInstance& instance);

// What the program sets up before it starts, "Tomevale 1.0" being the title
// of its message boxes.
void setUpTomevale(QApplication& app);

} // namespace tome::start
