#pragma once

#include <QByteArray>

namespace tome::catalogue {

// Reads page 1 of an encrypted catalogue as SQLCipher stores it: the salt in
// its first 16 bytes, the rest encrypted with AES-256-CBC under a key drawn
// from the password and the salt (PBKDF2-HMAC-SHA1, 64,000 rounds), the IV
// at the start of the bytes each page keeps in reserve (48: the IV and the
// page's HMAC). SQLCipher encrypts every page afresh, with a new IV, each
// time it writes one, also into the journal, so two stored copies of the
// same page are told apart only by what they decrypt to.
class FirstPageReader {
public:
    // Derives the key once; an empty password reads pages that are stored
    // as they are.
    FirstPageReader(const QByteArray& password, const QByteArray& salt, int pageSize);

    // What the page holds past the salt and before its reserve, or an empty
    // array when it does not decrypt to a page 1 of this page size: the
    // header's fixed fields (page size, reserve, payload fractions 64, 32,
    // 32) show that the key and the page belong together.
    QByteArray contentOf(const QByteArray& storedPage) const;

private:
    QByteArray key_;
    int pageSize_;
    bool plain_;
};

} // namespace tome::catalogue
