// Tests of the stored password form: the hashed bytes against an independent PBKDF2, the
// Turkish upper-casing, plain rows of earlier versions, and the exact 20-byte comparison.
#include "access/Password.h"

#include "dictionary/Layouts.h"
#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace korvelan::access {
namespace {

// The loop variable is unsigned because a signed char from 0x80 up would give a negative index
// after the shift. For 0xde, the high half 13 gives "d" and the low half 14 gives "e".
std::string hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The view does not own the bytes, so p must outlive it. The size is passed along because a salt
// or digest may contain zero bytes.
std::string_view view(const StoredPassword& p) {
    return {p.data(), p.size()};
}

// A plain stored form: the text in Windows-1254, blank-padded to 20 bytes.
std::string plain(std::string_view utf8) {
    std::string stored(StoredSize, ' ');
    text::putPadded(stored.data(), StoredSize, utf8);
    return stored;
}

// Draws a new salt at each call, so two results for the same text differ. If hashing fails, the
// failure is recorded and an empty string comes back instead of an empty optional being read.
std::string hashed(std::string_view utf8) {
    const auto form = newHashedForm(utf8);
    EXPECT_TRUE(form);
    return form ? std::string(view(*form)) : std::string();
}

// Expected bytes computed apart from this code (Python's hashlib.pbkdf2_hmac, SHA-256, the
// marker's count, first 15 bytes) over the upper-cased Windows-1254 text: 600,000 iterations
// behind marker 2 for every form written now, 200,000 behind marker 1 for the forms written
// by earlier versions, which are still read.
TEST(Password, HashedFormIsMarkerSaltAndPbkdf2Digest) {
    struct Case {
        std::string typed;
        Salt salt;
        std::string current; // hex of the 20 bytes written now
        std::string first;   // hex of the 20 bytes of the first hashed form
    };
    const Case cases[] = {
        // "şifre" is hashed as "ŞİFRE": de dd 46 52 45 in Windows-1254.
        {"şifre",
         {0x20, 0x01, 0xFF, 0x7F},
         "022001ff7ff75e549fc1fb6e114456a78552242c",
         "012001ff7ff2e893a2c1570bbb9cfbb43cc126db"},
        {"korvelan  ",
         {0, 0, 0, 0},
         "0200000000f54d02b9445d8afe03acf6c0c42ddf",
         "010000000094d12757c167fd9b791240284fd5e9"},
    };
    EXPECT_GE(Pbkdf2Iterations, 600000);
    for (const Case& c : cases) {
        const auto form = hashedForm(c.typed, c.salt);
        ASSERT_TRUE(form);
        EXPECT_EQ(hex(view(*form)), c.current) << c.typed;
        EXPECT_TRUE(isCurrentForm(view(*form)));
        const auto first = hashedForm(c.typed, c.salt, FirstHashedKind);
        ASSERT_TRUE(first);
        EXPECT_EQ(hex(view(*first)), c.first) << c.typed;
    }
}

TEST(Password, FormsOfEveryCountWrittenSoFarAreStillMatched) {
    // The first hashed form, as earlier versions wrote it (the bytes of the case above).
    std::string first(StoredSize, '\0');
    const std::string bytes = "012001ff7ff2e893a2c1570bbb9cfbb43cc126db";
    for (std::size_t i = 0; i < StoredSize; ++i) {
        first[i] = static_cast<char>(std::stoi(bytes.substr(2 * i, 2), nullptr, 16));
    }
    EXPECT_TRUE(isHashed(first));
    EXPECT_FALSE(isCurrentForm(first));
    EXPECT_TRUE(passwordMatches(first, "ŞİFRE"));
    EXPECT_TRUE(passwordMatches(first, "şifre  "));
    EXPECT_FALSE(passwordMatches(first, "SIFRE"));
    // The same salt and digest behind the current marker is another count: no match.
    std::string relabelled = first;
    relabelled[0] = static_cast<char>(CurrentHashedKind.marker);
    EXPECT_FALSE(passwordMatches(relabelled, "şifre"));
    EXPECT_FALSE(isCurrentForm(plain("şifre")));
}

// Only trailing blanks go; leading ones belong to the password. The result is in Windows-1254, so
// the expected UTF-8 literals are converted before comparing.
TEST(Password, NormalisingUpperCasesWithTurkishPairsAndDropsTrailingBlanks) {
    EXPECT_EQ(normalisedPassword("istanbul  "), text::fromUtf8("İSTANBUL"));
    EXPECT_EQ(normalisedPassword("ılık"), text::fromUtf8("ILIK"));
    EXPECT_EQ(normalisedPassword("  çöşüğ"), text::fromUtf8("  ÇÖŞÜĞ"));
}

TEST(Password, TypedPasswordsMatchStoredFormsWithoutRegardToCase) {
    struct Case {
        const char* what;
        std::string stored;
        std::string typed;
        bool matches;
    };
    // Both sides are compared after Turkish upper-casing, where i becomes İ and ı becomes I. Typed
    // "ipek" becomes "İPEK", so it matches a stored "İPEK" but not a stored "IPEK". Hashed rows
    // follow the same pairs, because the text is upper-cased before it is hashed.
    const Case cases[] = {
        {"plain upper, typed lower", plain("GIZLI"), "gızlı", true},
        {"plain upper, typed upper", plain("GIZLI"), "GIZLI", true},
        {"plain upper, typed with trailing blanks", plain("GIZLI"), "GIZLI   ", true},
        {"plain upper, typed other", plain("GIZLI"), "GIZLU", false},
        {"plain upper, leading blank typed", plain("GIZLI"), " GIZLI", false},
        {"plain stored in lower case", plain("gizli"), "GİZLİ", true},
        {"plain lower, typed lower", plain("gizli"), "gizli", true},
        {"plain dotted İ, typed i", plain("İPEK"), "ipek", true},
        {"plain dotless I, typed i", plain("IPEK"), "ipek", false},
        {"plain dotless I, typed ı", plain("IPEK"), "ıpek", true},
        {"plain blank, typed nothing", plain(""), "", true},
        {"plain blank, typed something", plain(""), "x", false},
        {"hashed, typed in another case", hashed("Gizli"), "gİZLİ", true},
        {"hashed, typed with I for i", hashed("Gizli"), "GIZLI", false},
        {"hashed lower i, typed İ", hashed("ipek"), "İPEK", true},
        {"hashed lower i, typed dotless I", hashed("ipek"), "IPEK", false},
        {"hashed ı, typed I", hashed("ılık"), "ILIK", true},
        {"hashed, typed with trailing blanks", hashed("gizli"), "gizli  ", true},
        {"hashed, typed other", hashed("gizli"), "gizl", false},
        {"hashed, typed nothing", hashed("gizli"), "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(passwordMatches(c.stored, c.typed), c.matches) << c.what;
    }
}

TEST(Password, EveryStoredByteCountsBlanksIncluded) {
    // A salt ending in a blank and a digest compared to the last byte.
    const auto form = hashedForm("gizli", {'a', 'b', 'c', ' '});
    ASSERT_TRUE(form);
    // A copy as a string, so that single bytes can be changed below while the original form stays
    // intact.
    std::string stored(view(*form));
    ASSERT_TRUE(passwordMatches(stored, "gizli"));
    // The marker, the salt's ends and the digest's ends and middle.
    for (std::size_t i : {0, 1, 4, 5, 12, 19}) {
        std::string changed = stored;
        // Flipping one bit guarantees a different byte whatever the digest holds. At index 4 it
        // turns the blank that ends the salt into a zero byte, which would pass if trailing blanks
        // were trimmed.
        changed[i] = static_cast<char>(changed[i] ^ 0x20);
        EXPECT_FALSE(passwordMatches(changed, "gizli")) << "byte " << i;
    }
    // The first 19 bytes agree, yet a form one byte short is refused.
    EXPECT_FALSE(passwordMatches(stored.substr(0, StoredSize - 1), "gizli"));
}

TEST(Password, EveryWriteDrawsANewSalt) {
    const std::string a = hashed("gizli");
    const std::string b = hashed("gizli");
    ASSERT_TRUE(isHashed(a));
    // Byte 0 is the marker and the salt follows it, hence the start at 1. Both forms must still
    // match the same password, since each carries the salt needed to check it.
    EXPECT_NE(a.substr(1, SaltSize), b.substr(1, SaltSize));
    EXPECT_TRUE(passwordMatches(a, "GİZLİ"));
    EXPECT_TRUE(passwordMatches(b, "GİZLİ"));
}

TEST(Password, PlainRowRewrittenHashedMatchesTheSameTypedPasswords) {
    for (const char* storedText : {"gizli", "İPEK", "Karışık"}) {
        const auto form = hashedFromPlain(plain(storedText));
        ASSERT_TRUE(form);
        const std::string stored(view(*form));
        EXPECT_TRUE(isHashed(stored));
        // The same typed text is tried against the hashed and the plain form, so the rewrite may
        // not change who can log in.
        EXPECT_EQ(passwordMatches(stored, storedText),
                  passwordMatches(plain(storedText), storedText));
        EXPECT_TRUE(passwordMatches(stored, text::upper(storedText))) << storedText;
    }
}

TEST(Password, StoredInTheUserRecordInPlace) {
    // A record full of blanks makes a stray write outside the password field show up in the
    // comparisons below.
    std::string record(dictionary::layout(dictionary::FileId::KulUsers).length, ' ');
    ASSERT_TRUE(storeUserPassword(record.data(), "gizli"));
    EXPECT_TRUE(isHashed(storedPassword(record.data())));
    EXPECT_TRUE(userPasswordMatches(record.data(), "GİZLİ"));
    // Nothing outside USR:PASSWORD is touched.
    EXPECT_EQ(record.substr(0, dictionary::usr::PASSWORD.offset), std::string(10, ' '));
    // The 30 bytes left out are the 10 before USR:PASSWORD and the 20 of the stored form.
    EXPECT_EQ(record.substr(dictionary::usr::PASSWORD.offset + StoredSize),
              std::string(record.size() - 30, ' '));
}

} // namespace
} // namespace korvelan::access
