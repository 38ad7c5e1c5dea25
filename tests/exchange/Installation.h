// One installation for the transfer tests: its own working folder and data folder with real
// record files, a thread, records put in and read back as raw images, and the record images
// the tests build.
#pragma once

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "exchange/TransferFile.h"
#include "platform/calendar/Calendar.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace korvelan::exchange {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;
namespace sde = dictionary::sde;
namespace grb = dictionary::grb;
namespace yas = dictionary::yas;
using Image = std::vector<char>;

inline std::int32_t day(int y, int m, int d) {
    return calendar::dayNumber(y, m, d);
}

// Fields that a builder below does not set keep what store::freshRecord put there, and the image
// has the length that add later checks against the file.
inline Image fresh(FileId id) {
    return store::freshRecord(dictionary::layout(id));
}

inline Image assetImage(const std::string& code, const std::string& group, std::int32_t bought,
                        const std::string& special = "", const std::string& name = "") {
    Image image = fresh(FileId::Korvelan);
    dictionary::setText(image.data(), kvl::KORVELANKODU, code);
    dictionary::setText(image.data(), kvl::KORVELANGRUBU, group);
    // An empty name counts as no name given: code "A1" alone yields "Varlık A1", so this builder
    // cannot produce an asset with a blank name.
    dictionary::setText(image.data(), kvl::KORVELANADI, name.empty() ? "Varlık " + code : name);
    dictionary::setDate(image.data(), kvl::ALIMTARIH, bought);
    dictionary::setText(image.data(), kvl::DONEMYILI, "2010");
    dictionary::setReal(image.data(), kvl::MIKTAR, 2);
    dictionary::setReal(image.data(), kvl::TUTAR, 1234.56);
    dictionary::setText(image.data(), kvl::OZELKOD, special);
    return image;
}

// The last argument of the setters picks the array element. With value 100, element 1 of
// BUYILAYRILANAMORTISMAN gets 100, element 2 of KALANNETDEGER gets 300, and element 75 of the last
// field gets 7.5 whatever the value.
inline Image accrualImage(const std::string& code, double value) {
    Image image = fresh(FileId::Tahakkuk);
    dictionary::setText(image.data(), tah::KORVELANKODU, code);
    dictionary::setReal(image.data(), tah::BUYILAYRILANAMORTISMAN, value, 1);
    dictionary::setReal(image.data(), tah::KALANNETDEGER, value * 3, 2);
    dictionary::setShort(image.data(), tah::HESAPLANANAY, 12, 1);
    dictionary::setReal(image.data(), tah::BUYILGIDEREATILMAYANAMORTISMAN, 7.5, 75);
    return image;
}

// The year is stored as passed and is not derived from date, so a caller can make the two
// disagree.
inline Image exitImage(const std::string& code, const std::string& year, std::int32_t date,
                       double quantity) {
    Image image = fresh(FileId::SatKvl);
    dictionary::setText(image.data(), sde::KORVELANKODU, code);
    dictionary::setDate(image.data(), sde::SATISTARIH, date);
    dictionary::setText(image.data(), sde::SATISYIL, year);
    dictionary::setReal(image.data(), sde::SATISMIKTAR, quantity);
    dictionary::setText(image.data(), sde::CIKISSEBEBI, "S");
    dictionary::setReal(image.data(), sde::GIDEREATILMAYANAMORTISMAN, 1.25);
    return image;
}

// Binary mode keeps every byte as stored. A file that cannot be opened yields an empty string,
// just as an empty file does.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Existing content is replaced, and the stream closes on return, so a reader can open the path
// straight afterwards.
inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A transfer file assembled record by record, independently of the writer.
inline std::string record(std::string_view kind, const char* image, std::size_t length) {
    // The kind goes in unpadded, so it must be KindLength characters long for exportedCodes to
    // find the image behind it.
    std::string out(kind);
    out.append(image, length);
    // Requires length <= ImageLength, because the unsigned subtraction would wrap for a longer
    // image. An image of exactly ImageLength gets no blanks.
    out.append(ImageLength - length, ' ');
    return out;
}
inline std::string record(std::string_view kind, const Image& image) {
    return record(kind, image.data(), image.size());
}

class Installation {
public:
    // Every installation starts with these three group records; a later call to groups adds to
    // them and replaces nothing.
    Installation() { groups({{"100", "01"}, {"200", "02"}, {"253", "01"}}); }

    // A failed ASSERT returns from add only, so the calling test carries on, and the macro needs
    // the void return type.
    void add(FileId id, const Image& image) {
        ASSERT_TRUE(thread.relation(id).open());
        store::RecordFile& f = thread.file(id);
        // Must come before the copy, which takes its length from the image and would otherwise
        // overrun a shorter record buffer.
        ASSERT_EQ(image.size(), f.length());
        std::copy(image.begin(), image.end(), f.buffer());
        // EXPECT instead of ASSERT, so that the relation is still closed when the add fails.
        EXPECT_EQ(f.add(), 0);
        thread.relation(id).close();
    }

    void groups(const std::vector<std::pair<std::string, std::string>>& groupsAndPurposes) {
        for (const auto& [group, purpose] : groupsAndPurposes) {
            Image image = fresh(FileId::Grub);
            dictionary::setText(image.data(), grb::GRUBKODU, group);
            dictionary::setText(image.data(), grb::AMACKODU, purpose);
            add(FileId::Grub, image);
        }
    }

    void company(const std::string& title, const std::string& year) {
        Image image = fresh(FileId::Yasal);
        dictionary::setText(image.data(), yas::SIRKETUNVANI, title);
        dictionary::setText(image.data(), yas::CALISILANYIL, year);
        add(FileId::Yasal, image);
    }

    // Every stored image of a file, in record order, read on a thread of its own.
    std::vector<Image> all(FileId id) {
        runtime::Thread reader(fx.process);
        // ASSERT cannot be used in a function that returns a value, so a failed open is recorded
        // and execution goes on.
        EXPECT_TRUE(reader.relation(id).open());
        store::RecordFile& f = reader.file(id);
        std::vector<Image> images;
        // A nonzero result from set skips the loop and leaves the list empty.
        if (f.set() == 0) {
            while (f.next() == 0) {
                // Copies the record out, since the same file buffer is read again after each next.
                images.emplace_back(f.buffer(), f.buffer() + f.length());
            }
        }
        reader.relation(id).close();
        return images;
    }

    // The code is read through the kvl field whichever id is passed, so this suits only files that
    // hold their code at that same place.
    std::vector<std::string> codes(FileId id) {
        std::vector<std::string> out;
        for (const Image& image : all(id)) {
            out.push_back(dictionary::getText(image.data(), kvl::KORVELANKODU));
        }
        return out;
    }

    std::string file(const std::string& name) const { return fx.dir.file(name); }

    testing::ProcessFixture fx;
    // Declared after fx because it is built from fx.process: members are constructed in this order
    // and destroyed in reverse, so the process outlives the thread.
    runtime::Thread thread{fx.process};
};

// The codes of the "KVL" records of a transfer file, in file order, and the kinds in order.
inline std::vector<std::string> exportedCodes(const std::string& bytes) {
    std::vector<std::string> codes;
    // Only whole records are visited, which keeps the getText below inside the bytes; a shorter
    // tail is ignored.
    for (std::size_t at = 0; at + RecordLength <= bytes.size(); at += RecordLength) {
        if (bytes.compare(at, 3, "KVL") == 0) {
            codes.push_back(dictionary::getText(bytes.data() + at + KindLength, kvl::KORVELANKODU));
        }
    }
    return codes;
}

inline std::vector<std::string> kinds(const std::string& bytes) {
    std::vector<std::string> out;
    // Unlike exportedCodes, a partial tail counts here: two records plus 10 stray bytes give three
    // entries, and a tail under 3 bytes gives a shorter string.
    for (std::size_t at = 0; at < bytes.size(); at += RecordLength) {
        out.push_back(bytes.substr(at, 3));
    }
    return out;
}

} // namespace korvelan::exchange
