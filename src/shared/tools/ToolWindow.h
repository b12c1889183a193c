#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tome::tools {

// What tells the backup and the restore window apart.
struct ToolWindowLayout {
    QString objectName; // "frmBackup"
    QString caption;    // "Tomevale - Backup Tool"
    int clientHeightTwips;
    QString icon;       // resource path of the program's icon
    QString labelText;  // Label1
    QString buttonName; // "cmdBackup"
    QString buttonText; // "Backup Now"
};

// The window of a backup or restore tool: the banner, the label that says
// what the button does and the one button, on a fixed dialog shown in the
// taskbar and centred on the screen.
class ToolWindow : public QWidget {
    Q_OBJECT
public:
    explicit ToolWindow(const ToolWindowLayout& layout);

    QPushButton* button() const { return button_; }

private:
    QLabel* Image1;
    QLabel* Label1;
    QPushButton* button_;
};

// Busy state of a tool window for the length of a copy: disabled, so the
// button cannot be pressed again, and the wait cursor. Idle again when the
// guard ends, also when the copy fails.
class BusyWindow {
public:
    // Work that goes on longer than this shows a progress strip in place of
    // the label.
    static constexpr int kStripAfterMs = 1000;

    explicit BusyWindow(QWidget* window);
    ~BusyWindow();
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

    // How far the work has come: `done` of `total`, or no telling with a
    // total of 0. The work holds the event loop, so the window is painted
    // here now and then (user input waits until the work is done).
    void report(qint64 done, qint64 total);

private:
    QWidget* window_;
    QLabel* label_;
    QProgressBar* strip_ = nullptr;
    QElapsedTimer started_;
    QElapsedTimer painted_;
};

} // namespace tome::tools
