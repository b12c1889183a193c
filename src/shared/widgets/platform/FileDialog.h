#pragma once

#include <functional>
#include <QList>
#include <QString>

class QWidget;

namespace tome {

// A file dialog used the way the forms use one: set the flags, the file name
// and a filter of "description|pattern" pairs, show it, then read the chosen
// file name (empty after a cancel) and its title (the name without folder).
class CommonDialog {
public:
    enum Flag {
        OverwritePrompt = 0x2, // ask before a save replaces a file
    };
    enum class Mode { Open, Save };

    int Flags = 0;
    QString FileName;
    QString FileTitle;
    QString Filter;

    void ShowOpen(QWidget* parent = nullptr);
    void ShowSave(QWidget* parent = nullptr);

    // "JPG Files (*.jpg)|*.jpg" becomes "JPG Files (*.jpg)".
    static QString toQtFilter(const QString& filter);

    struct Request {
        Mode mode;
        QString filter;
        QString fileName;
        int flags;
    };
    // Replaces the real dialog, for tests: returns the chosen path, or an
    // empty text for a cancel.
    using Handler = std::function<QString(const Request&)>;
    static void setHandler(Handler handler);

private:
    void show(Mode mode, QWidget* parent);
};

// A test's script for the file dialog: picks files from a queue (an empty
// text cancels; an empty queue cancels) and records each request.
class FileDialogScript {
public:
    FileDialogScript();
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;

    void pick(const QString& path) { picks_.append(path); }
    void cancel() { picks_.append(QString()); }
    const QList<CommonDialog::Request>& requests() const { return requests_; }

private:
    QList<QString> picks_;
    QList<CommonDialog::Request> requests_;
};

} // namespace tome
