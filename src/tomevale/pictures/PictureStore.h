#pragma once

#include <optional>
#include <QString>
#include <vector>

namespace tome {
class Connection;
}

namespace tome::pictures {

// A picture record: one row of tblImages.
struct PictureRecord {
    QString imageId;       // the picture number, as text
    QString refId;         // the number of the book it belongs to
    QString imageName;     // its title
    QString imageLocation; // the absolute path of its file when it was stored
};

// What a book's picture list shows of a record.
struct PictureEntry {
    QString imageId;
    QString imageName;
};

// The picture records and the picture counter of the catalogue. Every value
// is bound, so a title or number holding a quote or any other character is
// stored and found exactly as typed. Failures raise DbError.
class PictureStore {
public:
    explicit PictureStore(Connection& connection);

    // Gives out the next picture number: the counter's last number plus 1,
    // passing over numbers whose file exists already (a catalogue put back
    // from an older backup gives out numbers again whose files belong to the
    // newer one). The number is written to the counter at once, so it is
    // never given out again, whatever happens to its picture.
    QString takeNumber();

    void add(const PictureRecord& record);
    // The pictures of a book, in the order the database returns them.
    std::vector<PictureEntry> listForBook(const QString& bookNo) const;
    std::optional<PictureRecord> find(const QString& imageId) const;
    // Deletes the record of a number; its file stays.
    void remove(const QString& imageId);
    // Deletes the records filed under a book number; their files stay.
    void removeForBook(const QString& bookNo);
    // Gives a picture a new title; false when no record has the number.
    bool rename(const QString& imageId, const QString& title);

private:
    Connection& connection_;
};

} // namespace tome::pictures
