// The stored password form: normalising a typed password, PBKDF2 with OpenSSL, the salt
// from the kernel's random source, and the comparison with hashed and plain stored forms.
#include "access/Password.h"

#include "dictionary/Layouts.h"
#include "platform/text/Text.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <sys/random.h>

namespace korvelan::access {

namespace {

// Upper-cases Windows-1254 bytes with the Turkish pairs and removes trailing blanks.
std::string upperTrimmed(std::string_view cp1254) {
    // Trimming comes first, so only the kept bytes are copied; the loop then replaces byte for
    // byte and the length stays as trimmed.
    std::string out(text::trimRight(cp1254));
    for (char& c : out) {
        c = static_cast<char>(text::upperByte(static_cast<unsigned char>(c)));
    }
    return out;
}

// None only when the library fails (it runs out of memory): nothing is then stored, and
// no password matches.
std::optional<StoredPassword> hashNormalised(const std::string& normalised, const Salt& salt,
                                             const HashedKind& kind = CurrentHashedKind) {
    StoredPassword stored{};
    // The layout is marker at offset 0, salt at 1 to 4, digest at 5 to 19: 1 + 4 + 15 = 20 bytes,
    // the whole array.
    stored[0] = static_cast<char>(kind.marker);
    std::memcpy(stored.data() + 1, salt.data(), SaltSize);
    unsigned char digest[DigestSize];
    if (PKCS5_PBKDF2_HMAC(normalised.data(), static_cast<int>(normalised.size()), salt.data(),
                          static_cast<int>(SaltSize), kind.iterations, EVP_sha256(),
                          static_cast<int>(DigestSize), digest) != 1) {
        return std::nullopt;
    }
    std::memcpy(stored.data() + 1 + SaltSize, digest, DigestSize);
    return stored;
}

std::optional<Salt> newSalt() {
    Salt salt{};
    std::size_t got = 0;
    // getrandom may hand over fewer bytes than asked for, so the loop continues from what it has
    // got until all four salt bytes are filled.
    while (got < salt.size()) {
        const ssize_t n = getrandom(salt.data() + got, salt.size() - got, 0);
        if (n < 0) {
            // A signal interrupted the call before it gave any bytes; got is unchanged and the
            // same request is made again.
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        got += static_cast<std::size_t>(n);
    }
    return salt;
}

// The kind a stored form's marker names; none for a plain form.
const HashedKind* kindOf(std::string_view stored) {
    // An empty view has no first byte to read, so it counts as plain before stored[0] is touched.
    if (stored.empty()) {
        return nullptr;
    }
    for (const HashedKind& kind : HashedKinds) {
        if (static_cast<unsigned char>(stored[0]) == kind.marker) {
            return &kind;
        }
    }
    return nullptr;
}

} // namespace

std::string normalisedPassword(std::string_view typedUtf8) {
    return upperTrimmed(text::fromUtf8(typedUtf8));
}

bool isHashed(std::string_view stored) {
    return kindOf(stored) != nullptr;
}

// A form with marker 1 is hashed but not current, so this is false for it, as it is for a plain
// form.
bool isCurrentForm(std::string_view stored) {
    const HashedKind* kind = kindOf(stored);
    return kind != nullptr && kind->marker == CurrentHashedKind.marker;
}

std::optional<StoredPassword> hashedForm(std::string_view typedUtf8, const Salt& salt,
                                         const HashedKind& kind) {
    return hashNormalised(normalisedPassword(typedUtf8), salt, kind);
}

// Each call draws its own salt, so two forms of one password normally differ; a typed password is
// checked with passwordMatches, not by comparing two new forms.
std::optional<StoredPassword> newHashedForm(std::string_view typedUtf8) {
    const auto salt = newSalt();
    if (!salt) {
        return std::nullopt;
    }
    return hashedForm(typedUtf8, *salt);
}

bool passwordMatches(std::string_view stored, std::string_view typedUtf8) {
    if (stored.size() != StoredSize) {
        return false;
    }
    if (const HashedKind* kind = kindOf(stored)) {
        Salt salt{};
        std::memcpy(salt.data(), stored.data() + 1, SaltSize);
        // The marker and salt of the candidate are taken from the stored form, so only the digest
        // can differ. A marker 1 row is recomputed with 200000 iterations, not the current count.
        const auto candidate = hashedForm(typedUtf8, salt, *kind);
        // CRYPTO_memcmp takes a time that does not depend on where the bytes differ. A failed
        // computation leaves candidate empty and counts as no match.
        return candidate && CRYPTO_memcmp(candidate->data(), stored.data(), StoredSize) == 0;
    }
    return upperTrimmed(stored) == normalisedPassword(typedUtf8);
}

std::string_view storedPassword(const char* userRecord) {
    // The view points into the record buffer without copying, so it shows whatever record the
    // buffer holds when it is read.
    return {userRecord + dictionary::usr::PASSWORD.offset, dictionary::usr::PASSWORD.size};
}

bool userPasswordMatches(const char* userRecord, std::string_view typedUtf8) {
    return passwordMatches(storedPassword(userRecord), typedUtf8);
}

bool storeUserPassword(char* userRecord, std::string_view typedUtf8) {
    static_assert(dictionary::usr::PASSWORD.size == StoredSize);
    // The form is complete before the buffer is touched, which is what leaves the record unchanged
    // on failure.
    const auto stored = newHashedForm(typedUtf8);
    if (!stored) {
        return false;
    }
    std::memcpy(userRecord + dictionary::usr::PASSWORD.offset, stored->data(), StoredSize);
    return true;
}

// The stored text is already in Windows-1254, so it skips the UTF-8 conversion that
// normalisedPassword does. The caller must pass a plain form, since the marker is not looked at
// here.
std::optional<StoredPassword> hashedFromPlain(std::string_view stored) {
    const auto salt = newSalt();
    if (!salt) {
        return std::nullopt;
    }
    return hashNormalised(upperTrimmed(stored), *salt);
}

} // namespace korvelan::access
