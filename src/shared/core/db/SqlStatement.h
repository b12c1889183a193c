#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace tome {

// A statement as the program keeps it: the text with "?" placeholders and the
// values bound to them in order. Values never enter the text, so a quote, a
// "%" or any other character in a name is stored and found exactly as typed.
struct SqlStatement {
    QString text;
    QVariantList values;

    SqlStatement() = default;
    SqlStatement(QString sql, QVariantList bound = {})
        : text(std::move(sql)), values(std::move(bound)) {}

    bool isEmpty() const { return text.isEmpty(); }
    bool operator==(const SqlStatement& other) const = default;
};

} // namespace tome
