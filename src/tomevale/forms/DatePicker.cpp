/*
 * Wraps QDateEdit for dates stored as text. showStored shows the stored text and remembers it, and
 * storedText gives it back unchanged until the shown day differs.
 */
#include "forms/DatePicker.h"

namespace tome::forms {

DatePicker::DatePicker(QWidget* parent, const QDate& first, const QDate& last) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDateRange(first, last);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setDate(QDate::currentDate());
}

void DatePicker::showStored(const QString& stored) {
    // Only the first ten characters are parsed, so a stored value that has more after its ISO date
    // still shows that day.
    const QDate date = QDate::fromString(stored.left(10), Qt::ISODate);
    if (date.isValid())
        setDate(date);
    stored_ = stored;
    // Records the day actually on screen after the load; storedText compares against it to tell
    // whether the user picked another.
    shown_ = this->date();
}

QString DatePicker::storedText() const {
    if (!stored_.isNull() && date() == shown_)
        return stored_;
    return date().toString(Qt::ISODate);
}

bool DatePicker::focusNextPrevChild(bool next) {
    // Calls QWidget's version and skips QDateEdit's own, which would step through the parts of the
    // date.
    return QWidget::focusNextPrevChild(next);
}

} // namespace tome::forms
