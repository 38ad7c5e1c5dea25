// The stored form of a user's password (USR:PASSWORD, 20 bytes) and the comparison of a
// typed password with it. Passwords compare without regard to case: the typed text is
// upper-cased with the Turkish case pairs and its trailing blanks removed before anything.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvelan::access {

// The hashed forms: byte 1 the marker, which also says the PBKDF2 iteration count the form
// was made with; bytes 2-5 the salt; bytes 6-20 the first 15 bytes of PBKDF2-HMAC-SHA-256
// over the normalised password in Windows-1254 with that salt. The field's 20 bytes leave
// no room for a longer salt or digest, so the marker byte is where a count is recorded.
inline constexpr std::size_t StoredSize = 20;
inline constexpr std::size_t SaltSize = 4;
inline constexpr std::size_t DigestSize = StoredSize - 1 - SaltSize;

struct HashedKind {
    unsigned char marker;
    int iterations;
};
// Forms written by earlier versions, still read; a login that matches one rewrites it.
inline constexpr HashedKind FirstHashedKind{1, 200000};
// The form every password is written in now. 600,000 iterations is the present guidance
// for PBKDF2-HMAC-SHA-256; one computation takes about a quarter of a second here.
inline constexpr HashedKind CurrentHashedKind{2, 600000};
inline constexpr HashedKind HashedKinds[] = {FirstHashedKind, CurrentHashedKind};
inline constexpr int Pbkdf2Iterations = CurrentHashedKind.iterations;

using StoredPassword = std::array<char, StoredSize>;
using Salt = std::array<unsigned char, SaltSize>;

// The typed password (UTF-8) as it is hashed and compared: Windows-1254 bytes, upper-cased
// with the Turkish pairs (i gives İ, ı gives I), trailing blanks removed.
std::string normalisedPassword(std::string_view typedUtf8);

// True when the stored 20 bytes are in a hashed form (first byte one of the markers).
bool isHashed(std::string_view stored);
// True when they are in the form written now; any other is rewritten at the next login.
bool isCurrentForm(std::string_view stored);

// The hashed form of a password with a given salt (in the current form unless another
// kind is asked for); none only when the hashing library fails (out of memory).
std::optional<StoredPassword> hashedForm(std::string_view typedUtf8, const Salt& salt,
                                         const HashedKind& kind = CurrentHashedKind);
// The hashed form with a salt drawn anew from the operating system's random source; none
// when the source gives no bytes or the hashing fails (nothing may then be stored).
std::optional<StoredPassword> newHashedForm(std::string_view typedUtf8);

// Whether a typed password matches a stored form (exactly StoredSize bytes). Hashed: the
// same computation with the stored salt and the marker's count must give all 20 bytes
// exactly. Plain (rows of
// earlier versions): the stored text, upper-cased with the same pairs and without its
// trailing blanks, must equal the normalised typed password.
bool passwordMatches(std::string_view stored, std::string_view typedUtf8);

// The same on a user record buffer (USR:PASSWORD in place).
std::string_view storedPassword(const char* userRecord);
bool userPasswordMatches(const char* userRecord, std::string_view typedUtf8);
// Writes the hashed form of a password, with a new salt, into a user record buffer. False
// (buffer unchanged) when no hashed form could be had.
bool storeUserPassword(char* userRecord, std::string_view typedUtf8);

// The hashed form, with a new salt, of what a plain stored form holds (its text upper-cased
// with the same pairs, trailing blanks removed): a plain row rewritten so that the same
// typed passwords match it. None when no hashed form could be had.
std::optional<StoredPassword> hashedFromPlain(std::string_view stored);

} // namespace korvelan::access
