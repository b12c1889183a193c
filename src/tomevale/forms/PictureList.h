#pragma once

#include <QTreeWidget>

class QMouseEvent;

namespace tome::forms {

// The picture list of the "Image Store" group. It reports each time the
// user has chosen the entry it highlights: the keys choose the entry they
// move to at once; a mouse button held down moves the highlight without
// choosing, and the entry it rests on is chosen when the button is let go,
// once the list has settled its own selection; a click on the entry already
// highlighted chooses it again.
class PictureList : public QTreeWidget {
    Q_OBJECT
public:
    explicit PictureList(QWidget* parent = nullptr);

signals:
    // The entry highlighted now (or none) is chosen. A change of the
    // selection that the program makes outside a mouse gesture is reported
    // too; the program knows its own changes.
    void chosen();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buttonDown();

    bool buttonDown_ = false;
    bool highlightMoved_ = false;
    bool clicked_ = false;
};

} // namespace tome::forms
