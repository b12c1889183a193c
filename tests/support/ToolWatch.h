#pragma once

#include "CatalogueCopy.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "SettingsStore.h"

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <stdexcept>

// Watches one of the tools' windows: every message box with the window's
// state at the moment it is shown, the file dialogs, the settings written
// and the program's end.
struct ToolWatch {
    struct Box {
        tome::msg::Request request;
        bool windowEnabled;
        bool waitCursor;
        int settingsWrittenBefore;
    };

    QPointer<QWidget> window;
    QList<Box> boxes;
    QList<tome::msg::Answer> answers;
    tome::FileDialogScript dialogs;
    QList<tome::settingsstore::SettingWrite> writes;
    QList<int> ends;
    // The tool's state while each copy ran: enabled, wait cursor.
    QList<QPair<bool, bool>> duringCopy;
    // The bytes copied so far, after each block. A copy that runs past
    // kRunaway (of a file that never ends) is stopped here.
    QList<qint64> copied;
    static constexpr qint64 kRunaway = 8 * 1024 * 1024;

    explicit ToolWatch(QWidget* watched) : window(watched) {
        tome::msg::setHandler([this](const tome::msg::Request& request) {
            boxes.append({request, window && window->isEnabled(),
                          QGuiApplication::overrideCursor() != nullptr, int(writes.size())});
            return answers.isEmpty() ? request.defaultButton : answers.takeFirst();
        });
        tome::settingsstore::setObserver(
            [this](const tome::settingsstore::SettingWrite& write) { writes.append(write); });
        tome::setEndHandler([this](int code) { ends.append(code); });
        tome::tools::setCopyProbe([this] {
            duringCopy.append(
                {window && window->isEnabled(), QGuiApplication::overrideCursor() != nullptr});
        });
        tome::tools::setBlockProbe([this](qint64 bytes, qint64) {
            copied.append(bytes);
            if (bytes > kRunaway)
                throw std::runtime_error("a copy that does not end");
        });
    }
    ~ToolWatch() {
        tome::msg::setHandler({});
        tome::settingsstore::setObserver({});
        tome::setEndHandler({});
        tome::tools::setCopyProbe({});
        tome::tools::setBlockProbe({});
    }

    QStringList texts() const {
        QStringList result;
        for (const Box& box : boxes)
            result << box.request.text;
        return result;
    }
};
