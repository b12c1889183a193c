#include "forms/PictureList.h"

#include <QMouseEvent>
#include <utility>

namespace tome::forms {

PictureList::PictureList(QWidget* parent) : QTreeWidget(parent) {
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (buttonDown_)
            highlightMoved_ = true;
        else
            emit chosen();
    });
    connect(this, &QTreeWidget::itemClicked, this, [this] { clicked_ = true; });
}

void PictureList::buttonDown() {
    buttonDown_ = true;
    highlightMoved_ = false;
    clicked_ = false;
}

void PictureList::mousePressEvent(QMouseEvent* event) {
    buttonDown();
    QTreeWidget::mousePressEvent(event);
}

void PictureList::mouseDoubleClickEvent(QMouseEvent* event) {
    buttonDown();
    QTreeWidget::mouseDoubleClickEvent(event);
}

void PictureList::mouseReleaseEvent(QMouseEvent* event) {
    // The list settles its selection with the release (and may move it
    // again there); the choice is made on what it leaves highlighted. Let
    // go on another entry than the one pressed, or with the right button,
    // it reports no click, so a moved highlight is a choice of its own.
    QTreeWidget::mouseReleaseEvent(event);
    if (event->buttons() != Qt::NoButton)
        return;
    buttonDown_ = false;
    const bool moved = std::exchange(highlightMoved_, false);
    if (std::exchange(clicked_, false) || moved)
        emit chosen();
}

} // namespace tome::forms
