// The asset label's commands: the fixed lines in their order, the data fields quoted and
// escaped so that nothing typed into an asset becomes a command, Turkish letters in code
// page 857, the date's short form; and the logo, decoded as the printer would.
#include "register/BarkodYaz.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/calendar/Calendar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace korvelan::registry {
namespace {

using namespace std::string_literals;
namespace kvl = dictionary::kvl;

std::vector<char> asset(const std::string& code, const std::string& name, std::int32_t bought) {
    std::vector<char> rec(dictionary::layout(dictionary::FileId::Korvelan).length, ' ');
    dictionary::setText(rec.data(), kvl::KORVELANKODU, code);
    dictionary::setText(rec.data(), kvl::OZELSAHA3, name);
    dictionary::setDate(rec.data(), kvl::ALIMTARIH, bought);
    return rec;
}

TEST(Label, TheCommandsInTheirOrderWithTheDataQuoted) {
    const auto rec = asset("TR-2004-0000015", "Çalışma Masası \"A\" <13,10>P999 uzun",
                           calendar::dayNumber(2004, 3, 5));
    const std::string logo = "PCX-BYTES";
    const std::vector<std::string> chunks = labelChunks(rec.data(), logo);
    const std::vector<std::string> expected = {
        "GM\"PB1\"9\r\n",
        "PCX-BYTESN\r\n",
        "ZT\r\n",
        "q812\r\n",
        "Q609,24\r\n",
        "JB\r\n",
        "D11\r\n",
        "S2\r\n",
        "O\r\n",
        "GG87,14,\"PB1\"\r\n",
        "B81,181,0,1,3,6,69,B,\"TR-2004-0000015\"\r\n",
        "b585,181,Q,m2,s5,eH,iA,Dc1d1p01,\"TR-2004-0000015\"\r\n",
        // 27 characters of the name, in code page 857, its quotes escaped, the token text
        // sent as the characters it is.
        "A85,128,0,2,1,2,N,\"\x80"s + "al\x8D\x9Fma Masas\x8D \\\"A\\\" <13,10>P\"\r\n",
        "A514,43,0,3,1,2,N,\"05.03.2004\"\r\n",
        "P1,1\r\n",
    };
    EXPECT_EQ(chunks, expected);
}

TEST(Label, DataFieldsTable) {
    struct Case {
        const char* code;
        const char* name;
        std::int32_t bought;
        std::string barcode; // line 11
        std::string nameLine;
        std::string dateLine;
    };
    const Case cases[] = {
        {"K1", "", 0, "B81,181,0,1,3,6,69,B,\"K1\"\r\n", "A85,128,0,2,1,2,N,\"\"\r\n",
         "A514,43,0,3,1,2,N,\"\"\r\n"},
        {"A\\B", "Yol\\Ağ", calendar::dayNumber(1999, 12, 31),
         "B81,181,0,1,3,6,69,B,\"A\\\\B\"\r\n", "A85,128,0,2,1,2,N,\"Yol\\\\A\xA7\"\r\n",
         "A514,43,0,3,1,2,N,\"31.12.1999\"\r\n"},
        {"İŞ-ÖĞÜ", "İş", calendar::dayNumber(2010, 1, 1),
         "B81,181,0,1,3,6,69,B,\"\x98\x9E-\x99\xA6\x9A\"\r\n", "A85,128,0,2,1,2,N,\"\x98\x9F\"\r\n",
         "A514,43,0,3,1,2,N,\"01.01.2010\"\r\n"},
        // The name is cut at 27 characters first: the blanks it then ends with go too, and
        // nothing after them comes back.
        {"K27", "Yazı Masası Büyük Toplantı  Odası", 0, "B81,181,0,1,3,6,69,B,\"K27\"\r\n",
         "A85,128,0,2,1,2,N,\"Yaz\x8D Masas\x8D B\x81y\x81k Toplant\x8D\"\r\n",
         "A514,43,0,3,1,2,N,\"\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto chunks = labelChunks(asset(c.code, c.name, c.bought).data(), "L");
        ASSERT_EQ(chunks.size(), 15u);
        EXPECT_EQ(chunks[10], c.barcode);
        EXPECT_EQ(chunks[12], c.nameLine);
        EXPECT_EQ(chunks[13], c.dateLine);
    }
}

// The logo as a label printer reads it: a version-5 run-length PCX of one plane and one bit
// a pixel, 44 bytes a line, exactly 106 lines; a clear bit is ink.
TEST(Label, TheLogoIsAOneBitPcxOf344By106ShowingAFramedWord) {
    const std::string_view logo = korvelanLogo();
    ASSERT_GT(logo.size(), 128u);
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(logo[i]); };
    const auto word = [&](std::size_t i) { return byte(i) | byte(i + 1) << 8; };
    EXPECT_EQ(byte(0), 10);
    EXPECT_EQ(byte(1), 5);
    EXPECT_EQ(byte(2), 1);
    EXPECT_EQ(byte(3), 1);
    EXPECT_EQ(word(8) - word(4) + 1, 344);
    EXPECT_EQ(word(10) - word(6) + 1, 106);
    EXPECT_EQ(byte(65), 1);
    EXPECT_EQ(word(66), 44);

    std::vector<unsigned char> pixels;
    std::size_t i = 128;
    while (i < logo.size()) {
        const unsigned char b = byte(i++);
        if ((b & 0xC0) == 0xC0) {
            ASSERT_LT(i, logo.size());
            pixels.insert(pixels.end(), b & 0x3F, byte(i++));
        } else {
            pixels.push_back(b);
        }
    }
    ASSERT_EQ(pixels.size(), 44u * 106u);
    const auto ink = [&](int x, int y) {
        return (pixels[static_cast<std::size_t>(y * 44 + x / 8)] >> (7 - x % 8) & 1) == 0;
    };
    EXPECT_FALSE(ink(0, 0));     // paper at the edge
    EXPECT_TRUE(ink(5, 5));      // the frame
    EXPECT_TRUE(ink(338, 100));  // its far corner
    EXPECT_FALSE(ink(20, 53));   // between the frame and the word
    int inked = 0;
    for (int y = 8; y < 98; ++y) {
        for (int x = 8; x < 336; ++x) {
            inked += ink(x, y);
        }
    }
    EXPECT_GT(inked, 2000); // the word's letters

    // The graphic command announces exactly the bytes that follow it.
    const auto chunks = labelChunks(asset("K1", "", 0).data(), logo);
    EXPECT_EQ(chunks[0], "GM\"PB1\"" + std::to_string(logo.size()) + "\r\n");
    EXPECT_EQ(chunks[1], std::string(logo) + "N\r\n");
}

} // namespace
} // namespace korvelan::registry
