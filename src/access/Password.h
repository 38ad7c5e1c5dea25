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

// The hashed form: byte 1 the marker, bytes 2-5 the salt, bytes 6-20 the first 15 bytes of
// PBKDF2-HMAC-SHA-256 over the normalised password in Windows-1254 with that salt.
inline constexpr std::size_t StoredSize = 20;
inline constexpr std::size_t SaltSize = 4;
inline constexpr std::size_t DigestSize = StoredSize - 1 - SaltSize;
inline constexpr unsigned char HashedMarker = 1;
// One fixed count for the whole program: a login that hashes twice (a password change)
// stays well under a quarter of a second on a present-day station.
inline constexpr int Pbkdf2Iterations = 200000;

using StoredPassword = std::array<char, StoredSize>;
using Salt = std::array<unsigned char, SaltSize>;

// The typed password (UTF-8) as it is hashed and compared: Windows-1254 bytes, upper-cased
// with the Turkish pairs (i gives İ, ı gives I), trailing blanks removed.
std::string normalisedPassword(std::string_view typedUtf8);

// True when the stored 20 bytes are in the hashed form (first byte the marker).
bool isHashed(std::string_view stored);

// The hashed form of a password with a given salt; none only when the hashing library
// fails (out of memory).
std::optional<StoredPassword> hashedForm(std::string_view typedUtf8, const Salt& salt);
// The hashed form with a salt drawn anew from the operating system's random source; none
// when the source gives no bytes or the hashing fails (nothing may then be stored).
std::optional<StoredPassword> newHashedForm(std::string_view typedUtf8);

// Whether a typed password matches a stored form (exactly StoredSize bytes). Hashed: the
// same computation with the stored salt must give all 20 bytes exactly. Plain (rows of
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
