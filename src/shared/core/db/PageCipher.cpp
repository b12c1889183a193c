/*
 * Decrypts page 1 of a catalogue, or takes it as stored when the password is empty, then checks
 * that the result holds plausible header fields for the given page size. The constructor derives
 * the key once from the password and salt. contentOf then decrypts each stored copy with the IV
 * kept in that copy's own reserve, so copies from the file and from the journal can be compared by
 * what they hold.
 */
#include "db/PageCipher.h"

#include <memory>
#include <openssl/evp.h>

namespace tome::catalogue {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kKeyRounds = 64000;
// The IV (16 bytes) and a SHA-1 HMAC, rounded up to whole AES blocks.
constexpr int kReserveBytes = 48;

struct FreeCipher {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// The header's fixed fields, counted from the end of the salt: the page
// size (1 standing for 65536), the versions, the reserve and the payload
// fractions.
bool headerFits(const QByteArray& content, int pageSize, int reserve) {
    // Offsets are the SQLite header's minus the 16 salt bytes: page size at 0 and 1, reserve at 4,
    // payload fractions at 5 to 7. A 4096-byte page stores 0x10 0x00.
    if (content.size() < 8)
        return false;
    const auto byte = [&](int i) {
        return int(static_cast<unsigned char>(content[i]));
    };
    const int size = byte(0) << 8 | byte(1);
    return (size == pageSize || (size == 1 && pageSize == 65536)) && byte(4) == reserve &&
           byte(5) == 64 && byte(6) == 32 && byte(7) == 32;
}

} // namespace

FirstPageReader::FirstPageReader(const QByteArray& password, const QByteArray& salt, int pageSize)
    : pageSize_(pageSize), plain_(password.isEmpty()) {
    // key_ stays empty for a plain reader or for a salt that is not 16 bytes long; contentOf then
    // returns nothing for encrypted pages.
    if (plain_ || salt.size() != kSaltBytes)
        return;
    key_.resize(kKeyBytes);
    // A failed derivation also leaves key_ empty.
    if (PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()),
                               reinterpret_cast<const unsigned char*>(salt.constData()), kSaltBytes,
                               kKeyRounds, kKeyBytes,
                               reinterpret_cast<unsigned char*>(key_.data())) != 1)
        key_.clear();
}

QByteArray FirstPageReader::contentOf(const QByteArray& storedPage) const {
    if (storedPage.size() != pageSize_)
        return {};
    if (plain_) {
        // The first 16 bytes are passed over here too, so headerFits reads the same offsets; a
        // plain page reserves no bytes.
        const QByteArray content = storedPage.mid(kSaltBytes);
        return headerFits(content, pageSize_, 0) ? content : QByteArray();
    }
    // For 4096-byte pages 4032 bytes are decrypted, for 1024-byte ones 960: whole 16-byte AES
    // blocks, which decryption with padding off requires.
    const int encrypted = pageSize_ - kSaltBytes - kReserveBytes;
    if (key_.isEmpty() || encrypted <= 0)
        return {};
    const std::unique_ptr<EVP_CIPHER_CTX, FreeCipher> context(EVP_CIPHER_CTX_new());
    QByteArray content(encrypted, Qt::Uninitialized);
    const auto* iv =
        reinterpret_cast<const unsigned char*>(storedPage.constData() + pageSize_ - kReserveBytes);
    int written = 0;
    int last = 0;
    // Padding is off because the page has none; the check that written plus last equals encrypted
    // makes sure every byte was produced.
    const bool decrypted =
        context &&
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key_.constData()), iv) == 1 &&
        EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1 &&
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(content.data()), &written,
                          reinterpret_cast<const unsigned char*>(storedPage.constData()) +
                              kSaltBytes,
                          encrypted) == 1 &&
        EVP_DecryptFinal_ex(context.get(),
                            reinterpret_cast<unsigned char*>(content.data()) + written,
                            &last) == 1 &&
        written + last == encrypted;
    // CBC decryption without padding succeeds on any whole blocks, so only the header check tells
    // a wrong key or a foreign page apart.
    if (!decrypted || !headerFits(content, pageSize_, kReserveBytes))
        return {};
    return content;
}

} // namespace tome::catalogue
