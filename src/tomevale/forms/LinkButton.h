#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace tome::forms {

// A button that carries a web address and opens it with the desktop's own
// handler when it is pressed, before anything else its press does. It shows
// either its pictures (normal, pressed and hover, the words drawn in) or its
// text as a link. Without an address it is a plain picture button.
class LinkButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl)
public:
    explicit LinkButton(QWidget* parent = nullptr);

    QString url() const { return url_; }
    void setUrl(const QString& url);

    // The pictures of a picture button; each has the button's size.
    void setPictures(const QPixmap& normal, const QPixmap& pressed, const QPixmap& hover);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void openUrl();
    void paintPicture(class QPainter& painter);
    void paintLink(class QPainter& painter);

    QString url_;
    QPixmap normal_;
    QPixmap pressed_;
    QPixmap hover_;
    // The focus mark shows once the keyboard has moved the focus, as
    // desktop buttons do, and not after a click.
    bool keyboardFocus_ = false;
};

} // namespace tome::forms
