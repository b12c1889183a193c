#pragma once

#include <QString>
#include <QWidget>

class QLabel;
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
    explicit BusyWindow(QWidget* window);
    ~BusyWindow();
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QWidget* window_;
};

} // namespace tome::tools
