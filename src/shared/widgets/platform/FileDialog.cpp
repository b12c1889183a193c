/*
 * Shows the Qt file dialogs for CommonDialog, or asks a handler set for tests, and writes the
 * choice back into FileName and FileTitle. toQtFilter turns the "description|pattern" pairs into
 * Qt's ";;"-joined filters. FileDialogScript installs a handler that records each request and
 * answers from its queue, and clears the handler when destroyed.
 */
#include "platform/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace tome {

namespace {
CommonDialog::Handler& handlerStore() {
    static CommonDialog::Handler handler;
    return handler;
}
} // namespace

QString CommonDialog::toQtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Pairs are read two at a time, and a trailing description without patterns is dropped. For
    // example, "Images|*.jpg;*.png" splits into "Images" and "*.jpg;*.png". The patterns become
    // "*.jpg *.png", and since the description has no closing bracket, the result is "Images
    // (*.jpg *.png)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QString patterns = parts.at(i + 1).trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last brackets of the description.
        if (description.endsWith(QLatin1Char(')')) &&
            description.contains(QLatin1Char('(') + patterns + QLatin1Char(')')))
            filters << description;
        else
            filters << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

void CommonDialog::ShowOpen(QWidget* parent) {
    show(Mode::Open, parent);
}
void CommonDialog::ShowSave(QWidget* parent) {
    show(Mode::Save, parent);
}

void CommonDialog::show(Mode mode, QWidget* parent) {
    QString chosen;
    if (handlerStore()) {
        chosen = handlerStore()({mode, Filter, FileName, Flags});
    } else {
        const QString filter = toQtFilter(Filter);
        if (mode == Mode::Open) {
            chosen = QFileDialog::getOpenFileName(parent, QString(), FileName, filter);
        } else {
            QFileDialog::Options options;
            // Qt's own overwrite question is turned off unless OverwritePrompt is set.
            if (!(Flags & OverwritePrompt))
                options |= QFileDialog::DontConfirmOverwrite;
            chosen =
                QFileDialog::getSaveFileName(parent, QString(), FileName, filter, nullptr, options);
        }
    }
    // A cancel leaves both fields empty, so the FileName passed in is not kept.
    FileName = chosen;
    FileTitle = chosen.isEmpty() ? QString() : QFileInfo(chosen).fileName();
}

void CommonDialog::setHandler(Handler handler) {
    handlerStore() = std::move(handler);
}

FileDialogScript::FileDialogScript() {
    CommonDialog::setHandler([this](const CommonDialog::Request& request) {
        requests_.append(request);
        // The request is recorded before the answer is taken, so cancels appear in requests() too.
        return picks_.isEmpty() ? QString() : picks_.takeFirst();
    });
}

FileDialogScript::~FileDialogScript() {
    CommonDialog::setHandler({});
}

} // namespace tome
