/*
 * Attaches helper objects to item views. LastColumnFit keeps the last visible header section
 * filling the rest of the viewport. FirstKeyPick makes the first Up, Down or Space select the
 * current row when nothing is selected. Each helper is parented to its view and so lives as long
 * as the view. setUpListView also stops Tab from moving between cells.
 */
#include "ui/ListViews.h"

#include <algorithm>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <QTreeView>

namespace tome::ui {

namespace {

// Keeps the last visible column as wide as the viewport leaves it: after the
// viewport changes size (a vertical scroll bar comes or goes), after another
// column changes width, and after the program sets the last one itself.
class LastColumnFit : public QObject {
public:
    LastColumnFit(QAbstractItemView* view, QHeaderView* header)
        : QObject(view), view_(view), header_(header) {
        // Qt's own stretching is turned off so that fit() alone sets the last section's width.
        header->setStretchLastSection(false);
        // A Resize of the viewport covers a vertical scroll bar coming or going.
        view->viewport()->installEventFilter(this);
        connect(header, &QHeaderView::sectionResized, this, [this] { fit(); });
        connect(header, &QHeaderView::sectionCountChanged, this, [this] { fit(); });
        fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit() {
        // resizeSection below emits sectionResized, which calls back into fit(); the flag stops
        // that recursion.
        if (fitting_)
            return;
        int last = -1;
        int others = 0;
        // Walks back from the last visual position, so the first section that is not hidden is the
        // last one shown, and the widths of all other shown sections are summed. For example, a
        // 500-pixel viewport with shown sections of 120 and 150 before the last gives the last one
        // 230.
        for (int visual = header_->count() - 1; visual >= 0; --visual) {
            const int logical = header_->logicalIndex(visual);
            if (header_->isSectionHidden(logical))
                continue;
            if (last < 0)
                last = logical;
            else
                others += header_->sectionSize(logical);
        }
        if (last < 0)
            return;
        // The width never drops below the header's minimum section size, so with too little room
        // the columns run past the viewport.
        const int width =
            std::max(header_->minimumSectionSize(), view_->viewport()->width() - others);
        // An equal width needs no resize and no further signal.
        if (header_->sectionSize(last) == width)
            return;
        fitting_ = true;
        header_->resizeSection(last, width);
        fitting_ = false;
    }

    QAbstractItemView* view_;
    QHeaderView* header_;
    bool fitting_ = false;
};

class FirstKeyPick : public QObject {
public:
    explicit FirstKeyPick(QAbstractItemView* view) : QObject(view), view_(view) {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view_ && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            QItemSelectionModel* selection = view_->selectionModel();
            const QModelIndex marked = view_->currentIndex();
            // The key is taken only when nothing at all is selected and a current row exists. It
            // is then consumed, so the current row is selected rather than moved past.
            if ((key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Space) && selection &&
                !selection->hasSelection() && marked.isValid()) {
                selection->select(marked,
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView* view_;
};

} // namespace

void pickMarkedEntryWithFirstKey(QAbstractItemView* view) {
    new FirstKeyPick(view);
}

void setUpListView(QAbstractItemView* view) {
    view->setTabKeyNavigation(false);
    QHeaderView* header = nullptr;
    // Other view kinds have no header to fit and get only the Tab setting.
    if (auto* table = qobject_cast<QTableView*>(view))
        header = table->horizontalHeader();
    else if (auto* tree = qobject_cast<QTreeView*>(view))
        header = tree->header();
    if (header)
        new LastColumnFit(view, header);
}

} // namespace tome::ui
