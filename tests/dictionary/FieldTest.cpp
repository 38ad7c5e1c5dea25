// Typed field access on record buffers: every field of the asset, accrual and exit records
// keeps its own value at its own bytes, texts are converted and cut at the buffer, dates
// read invalid stored bytes as no date, and array indexes outside the field write nothing.
#include "dictionary/Field.h"
#include "dictionary/Layouts.h"

#include "platform/calendar/Calendar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace korvelan::dictionary {
namespace {

using store::FieldDef;
using store::FieldType;

// Sends values through raw char buffers: a typed setter writes into a buffer sized from layout(),
// and the result is read back by the matching getter or compared byte by byte at a fixed offset.
// writeDistinct and expectDistinct both derive a value from the counter n, so their formulas have
// to stay the same. The EveryField tests walk the fields of four record types with these two
// helpers, while the Field tests take single fields and their edge values. Element indexes start
// at 1. Each test builds its own buffers, so the tests do not depend on their order.
std::vector<char> blankRecord(FileId id) {
    return std::vector<char>(layout(id).length, ' ');
}

// A value for element `n` of the walk over a record, different for every n (texts
// differ in their last characters, so even one-byte fields change from field to field).
std::string textFor(int n, std::uint32_t size) {
    std::string s = std::to_string(n);
    // Cutting keeps the end of the number: in a one-byte field 123 becomes "3" and 124 becomes
    // "4", while the first character would be "1" for both.
    if (s.size() > size)
        s = s.substr(s.size() - size);
    return s;
}

// The asserts sit in a void helper, so a failed one leaves only this helper and the calling test
// goes on with its next element.
void writeDistinct(char* rec, const FieldDef& f, int index, int n) {
    switch (f.type) {
    case FieldType::String:
    case FieldType::CString:
        // A CString gives up one byte to its closing zero, so its text is made for size - 1
        // characters and comes back uncut.
        ASSERT_TRUE(
            setText(rec, f, textFor(n, f.type == FieldType::CString ? f.size - 1 : f.size), index));
        break;
    case FieldType::Real:
        // A quarter is exact in binary, so the value can be compared for plain equality after
        // reading.
        ASSERT_TRUE(setReal(rec, f, n + 0.25, index));
        break;
    case FieldType::Short:
        // Starting at n = 1 the values begin at -2999, so negative numbers are stored too; the
        // result fits the 16 bits while n is at most 35767.
        ASSERT_TRUE(setShort(rec, f, static_cast<std::int16_t>(n - 3000), index));
        break;
    case FieldType::Byte:
        // The result stays within 1 to 251 and is never zero: n = 250 gives 251 and n = 251 gives
        // 1.
        ASSERT_TRUE(setByte(rec, f, static_cast<std::uint8_t>(n % 251 + 1), index));
        break;
    case FieldType::Date:
        ASSERT_TRUE(setDate(rec, f, 70000 + n, index));
        break;
    }
}

// Needs the same n that writeDistinct got for this element, otherwise a correct record is reported
// as wrong.
void expectDistinct(const char* rec, const FieldDef& f, int index, int n) {
    switch (f.type) {
    case FieldType::String:
    case FieldType::CString:
        EXPECT_EQ(getText(rec, f, index),
                  textFor(n, f.type == FieldType::CString ? f.size - 1 : f.size));
        break;
    case FieldType::Real:
        EXPECT_EQ(getReal(rec, f, index), n + 0.25);
        break;
    case FieldType::Short:
        EXPECT_EQ(getShort(rec, f, index), n - 3000);
        break;
    case FieldType::Byte:
        EXPECT_EQ(getByte(rec, f, index), n % 251 + 1);
        break;
    case FieldType::Date:
        EXPECT_EQ(getDate(rec, f, index), 70000 + n);
        break;
    }
}

class EveryField : public ::testing::TestWithParam<FileId> {};

// All elements are written before the first one is read, so a write that reaches into an element
// stored earlier is found in the second pass.
TEST_P(EveryField, KeepsItsValueWhenAllFieldsAreWritten) {
    const store::FileLayout& l = layout(GetParam());
    std::vector<char> rec = blankRecord(GetParam());
    int n = 0;
    for (const FieldDef& f : l.fields)
        for (int i = 1; i <= f.dim; ++i)
            writeDistinct(rec.data(), f, i, ++n);
    // The second pass has to count from the same start, because the value expected for an element
    // follows from its place in the walk.
    n = 0;
    for (const FieldDef& f : l.fields) {
        for (int i = 1; i <= f.dim; ++i) {
            SCOPED_TRACE(std::string(f.name) + "[" + std::to_string(i) + "]");
            expectDistinct(rec.data(), f, i, ++n);
        }
    }
}

TEST_P(EveryField, WritesOnlyItsOwnBytes) {
    const store::FileLayout& l = layout(GetParam());
    for (const FieldDef& f : l.fields) {
        SCOPED_TRACE(std::string(f.name));
        // Each field gets a fresh buffer, and the filler is neither a blank nor a zero, so stray
        // padding or a stray terminator shows as well.
        std::vector<char> rec(l.length + 8, '\x5A'); // 8 guard bytes past the record
        const std::vector<char> before = rec;
        for (int i = 1; i <= f.dim; ++i)
            writeDistinct(rec.data(), f, i, i);
        for (std::size_t b = 0; b < rec.size(); ++b) {
            // bytes() spans the whole array: tah::HESAPLANANAY, 75 elements of 2 bytes at 10247,
            // owns the bytes up to 10396.
            if (b < f.offset || b >= f.offset + f.bytes()) {
                ASSERT_EQ(rec[b], before[b]) << "byte " << b;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AssetAccrualExit, EveryField,
                         ::testing::Values(FileId::Korvelan, FileId::Tahakkuk, FileId::OTahakkuk,
                                           FileId::SatKvl),
                         [](const auto& p) { return std::string(layout(p.param).label); });

TEST(Field, ValuesLandInTheStoredFormAtTheirOffsets) {
    std::vector<char> rec = blankRecord(FileId::Korvelan);
    ASSERT_TRUE(setText(rec.data(), kvl::KORVELANKODU, "Şİ-1"));
    // Each Turkish letter takes two bytes in UTF-8 but one in the record, so four bytes are stored
    // and eleven blanks fill the field up to 15.
    EXPECT_EQ(std::string(rec.data(), 15), std::string("\xDE\xDD-1           "));
    EXPECT_EQ(getText(rec.data(), kvl::KORVELANKODU), "Şİ-1");

    ASSERT_TRUE(setDate(rec.data(), kvl::ALIMTARIH, calendar::dayNumber(2004, 3, 15)));
    // One byte for the day, one for the month, then the year with its low byte first: 2004 is
    // 0x07D4, stored as D4 07.
    EXPECT_EQ(std::string(rec.data() + 138, 4), std::string("\x0F\x03\xD4\x07", 4));

    ASSERT_TRUE(setReal(rec.data(), kvl::TUTAR, 1234.5));
    double stored = 0;
    std::memcpy(&stored, rec.data() + 176, 8);
    EXPECT_EQ(stored, 1234.5);

    ASSERT_TRUE(setShort(rec.data(), kvl::SIFIRLAMAAYI, -2));
    EXPECT_EQ(std::string(rec.data() + 1479, 2), std::string("\xFE\xFF", 2));

    std::vector<char> acc = blankRecord(FileId::Tahakkuk);
    ASSERT_TRUE(setShort(acc.data(), tah::HESAPLANANAY, 12, 75));
    // Element 75 starts 74 * 2 = 148 bytes into the array. The explicit length keeps the zero
    // byte, at which a plain literal would end.
    EXPECT_EQ(std::string(acc.data() + 10247 + 148, 2), std::string("\x0C\x00", 2));
    ASSERT_TRUE(setReal(acc.data(), tah::BUYILGIDEREATILMAYANAMORTISMAN, -7.5, 1));
    // Offset 10397 is not a multiple of 8, so the double is copied out instead of being read
    // through a pointer.
    std::memcpy(&stored, acc.data() + 10397, 8);
    EXPECT_EQ(stored, -7.5);
}

TEST(Field, TextIsCutToTheFieldOnACharacterBoundary) {
    std::vector<char> rec = blankRecord(FileId::Grub);
    // Four letters are eight bytes in UTF-8, and the field has three bytes. The cut counts stored
    // characters; cutting the UTF-8 text after three bytes would split the second letter.
    ASSERT_TRUE(setText(rec.data(), grb::GRUBKODU, "ÇĞŞİ"));
    EXPECT_EQ(getText(rec.data(), grb::GRUBKODU), "ÇĞŞ");
    EXPECT_EQ(rec[3], ' ') << "the next field is untouched";
    // A shorter text must blank out the rest of the field, or letters of the previous value would
    // remain behind it.
    ASSERT_TRUE(setText(rec.data(), grb::GRUBKODU, "a"));
    EXPECT_EQ(std::string(rec.data(), 3), "a  ");
}

TEST(Field, CStringHoldsOneCharacterLessThanItsSizeAndItsZero) {
    std::vector<char> rec = blankRecord(FileId::DRapor);
    const std::string longText(30, 'x');
    ASSERT_TRUE(setText(rec.data(), drp::FRML, longText));
    EXPECT_EQ(getText(rec.data(), drp::FRML), std::string(19, 'x'));
    // The field has 20 bytes from 665, so the zero that closes a full text sits in its last byte,
    // 684.
    EXPECT_EQ(rec[665 + 19], '\0');
    EXPECT_EQ(rec[685], ' ') << "DRP:YAZ follows untouched";
    ASSERT_TRUE(setText(rec.data(), drp::FRML, "@n12.2"));
    EXPECT_EQ(getText(rec.data(), drp::FRML), "@n12.2");
}

TEST(Field, DatesThatAreNotCalendarDatesReadAsNoDate) {
    std::vector<char> rec = blankRecord(FileId::SatKvl);
    std::memset(rec.data() + 15, 0, 4);
    EXPECT_EQ(getDate(rec.data(), sde::SATISTARIH), 0);

    const unsigned char feb31[4] = {31, 2, 0xD4, 0x07}; // 31 February 2004
    std::memcpy(rec.data() + 15, feb31, 4);
    EXPECT_EQ(getDate(rec.data(), sde::SATISTARIH), 0);

    // 2004 is a leap year, so this day exists, and the check has to use the year as well as the
    // month.
    const unsigned char feb29[4] = {29, 2, 0xD4, 0x07};
    std::memcpy(rec.data() + 15, feb29, 4);
    EXPECT_EQ(getDate(rec.data(), sde::SATISTARIH), calendar::dayNumber(2004, 2, 29));

    // The buffer still holds 29 February here, so the zeros compared next can only come from this
    // call.
    ASSERT_TRUE(setDate(rec.data(), sde::SATISTARIH, 0));
    EXPECT_EQ(std::string(rec.data() + 15, 4), std::string(4, '\0'));
}

TEST(Field, ADayNumberOutsideTheCalendarIsRefusedAndWritesNothing) {
    std::vector<char> rec = blankRecord(FileId::SatKvl);
    ASSERT_TRUE(setDate(rec.data(), sde::SATISTARIH, 4));
    // The copy is taken after a valid date is stored, so a refusal that cleared the field to no
    // date would be noticed.
    const std::vector<char> before = rec;
    EXPECT_FALSE(setDate(rec.data(), sde::SATISTARIH, 3));
    EXPECT_FALSE(setDate(rec.data(), sde::SATISTARIH, -1));
    EXPECT_FALSE(setDate(rec.data(), sde::SATISTARIH, 2994627)); // 1 January 10000
    EXPECT_EQ(rec, before);
    EXPECT_EQ(getDate(rec.data(), sde::SATISTARIH), 4);
}

TEST(Field, IndexOutsideTheArrayReadsEmptyAndWritesNothing) {
    std::vector<char> rec(layout(FileId::Tahakkuk).length + 16, '\x5A');
    const std::vector<char> before = rec;
    // 0 and 76 lie just outside the 75 elements. Unchecked, element 76 of the last array would
    // start at 10397 + 600 = 10997, right behind the record, in the extra bytes.
    for (int index : {0, -1, 76, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(setReal(rec.data(), tah::BUYILGIDEREATILMAYANAMORTISMAN, 1.0, index));
        EXPECT_FALSE(setShort(rec.data(), tah::HESAPLANANAY, 1, index));
        EXPECT_FALSE(setFromText(rec.data(), tah::MIKTAR, "1", index));
        EXPECT_EQ(getReal(rec.data(), tah::BUYILGIDEREATILMAYANAMORTISMAN, index), 0.0);
        // The bytes of the buffer are not zero, so a "0" here comes from the index check and not
        // from stored data.
        EXPECT_EQ(valueText(rec.data(), tah::HESAPLANANAY, index), "0");
    }
    // A field that is not an array has one element, so index 2 is already outside.
    EXPECT_FALSE(setText(rec.data(), tah::KORVELANKODU, "A", 2));
    EXPECT_EQ(getText(rec.data(), tah::KORVELANKODU, 2), "");
    EXPECT_EQ(rec, before);
}

TEST(Field, AccessOfTheWrongTypeIsRefused) {
    std::vector<char> rec = blankRecord(FileId::Korvelan);
    const std::vector<char> before = rec;
    EXPECT_FALSE(setReal(rec.data(), kvl::KORVELANKODU, 1.0));
    // Numbers are not converted between types: even a whole number is refused by setShort when the
    // field is a Real.
    EXPECT_FALSE(setShort(rec.data(), kvl::MIKTAR, 1));
    EXPECT_FALSE(setByte(rec.data(), kvl::ALIMTARIH, 1));
    EXPECT_FALSE(setDate(rec.data(), kvl::DONEMAY, 70000));
    EXPECT_FALSE(setText(rec.data(), kvl::TUTAR, "1"));
    EXPECT_EQ(rec, before);
    EXPECT_EQ(getText(rec.data(), kvl::TUTAR), "");
}

TEST(Field, ValueTextGivesNumbersInTheirShortestFormWithoutExponent) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {-1234.56, "-1234.56"},
        {1e20, "100000000000000000000"},
        {1e-7, "0.0000001"},
        {75.0, "75"},
    };
    std::vector<char> rec = blankRecord(FileId::Korvelan);
    for (const Case& c : cases) {
        ASSERT_TRUE(setReal(rec.data(), kvl::TUTAR, c.value));
        EXPECT_EQ(valueText(rec.data(), kvl::TUTAR), c.text);
        std::vector<char> other = blankRecord(FileId::Korvelan);
        // The text is read into a new record, so the number compared must come from the text and
        // not from the earlier setReal.
        ASSERT_TRUE(setFromText(other.data(), kvl::TUTAR, c.text));
        EXPECT_EQ(getReal(other.data(), kvl::TUTAR), c.value == 0 ? 0.0 : c.value);
    }
}

TEST(Field, SetFromTextTakesWhatFitsAndRefusesTheRest) {
    struct Case {
        FieldDef field;
        const char* text;
        bool taken;
        const char* readBack; // valueText afterwards, when taken
    };
    // Blanks around a number are ignored and an empty text counts as zero, but a text field keeps
    // its leading blanks; only the trailing ones are lost in the padding. Numbers have to fit the
    // type: 32768 is one too many for a Short and 256 for a Byte. Day number 2 is refused because
    // 0 is followed by 4 as the next one accepted.
    const Case cases[] = {
        {kvl::DONEMAY, " 12 ", true, "12"},
        {kvl::DONEMAY, "-32768", true, "-32768"},
        {kvl::DONEMAY, "32768", false, ""},
        {kvl::DONEMAY, "3.5", false, ""},
        {kvl::DONEMAY, "", true, "0"},
        {kvl::DEGERLEME, "1", true, "1"},
        {kvl::DEGERLEME, "256", false, ""},
        {kvl::DEGERLEME, "-1", false, ""},
        {kvl::MIKTAR, "+2.75", true, "2.75"},
        {kvl::MIKTAR, "1e3", true, "1000"},
        {kvl::MIKTAR, "12abc", false, ""},
        {kvl::MIKTAR, "nan", false, ""},
        {kvl::ALIMTARIH, "74514", true, "74514"},
        {kvl::ALIMTARIH, "0", true, "0"},
        {kvl::ALIMTARIH, "2", false, ""},
        {kvl::KORVELANADI, "  Bina  ", true, "  Bina"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field.name) + " <- '" + c.text + "'");
        std::vector<char> rec = blankRecord(FileId::Korvelan);
        ASSERT_TRUE(setFromText(rec.data(), c.field, "4")); // a value of every type
        // The record now holds "4" in the field, so a refused text must leave that value standing,
        // not reset it.
        const std::vector<char> before = rec;
        EXPECT_EQ(setFromText(rec.data(), c.field, c.text), c.taken);
        if (c.taken)
            EXPECT_EQ(valueText(rec.data(), c.field), c.readBack);
        else
            EXPECT_EQ(rec, before);
    }
}

} // namespace
} // namespace korvelan::dictionary
