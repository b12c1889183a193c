#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>

namespace tome::forms {

// A date picker for a date the catalogue stores as text. The picker can show
// only the days of its range; a stored date it cannot show (out of range, or
// not a date at all) is kept exactly as stored until the user picks another
// day, so that saving a form never rewrites a date nobody touched.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    DatePicker(QWidget* parent, const QDate& first, const QDate& last);

    void showStored(const QString& stored);
    QString storedText() const;

protected:
    // One tab stop for the whole picker, not one per part of the date.
    bool focusNextPrevChild(bool next) override;

private:
    QString stored_;
    QDate shown_;
};

} // namespace tome::forms
