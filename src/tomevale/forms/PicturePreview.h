#pragma once

#include <QLabel>

namespace tome::forms {

// The picture area of a form: its picture stretched to the whole control.
// It keeps its colours while the form is disabled (a child window is open
// over it), where a plain label would grey the picture out.
class PicturePreview : public QLabel {
    Q_OBJECT
public:
    explicit PicturePreview(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tome::forms
