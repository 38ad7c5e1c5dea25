// Tests of the foreign-currency run beyond the golden cases: its window and progress line,
// the files it leaves closed, and a refused month that writes nothing.
#include "engine/DovizKvlHesabi.h"
#include "dictionary/Field.h"
#include "runtime/Thread.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace korvelan::engine {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;

// Seeds one asset, D1, before each test and leaves the accrual file untouched. GoogleTest builds a
// new fixture object per test, so each test starts from its own process, thread and seeded record,
// and an accrual counted afterwards comes from that test's run.
class CurrencyRun : public ::testing::Test {
protected:
    CurrencyRun() : thread(fx.process) {
        // EXPECT is used because the fatal ASSERT macros return from the enclosing function, which
        // a constructor does not allow.
        EXPECT_TRUE(thread.relation(FileId::Korvelan).open());
        auto& f = thread.file(FileId::Korvelan);
        f.clear();
        char* r = f.buffer();
        dictionary::setText(r, kvl::KORVELANKODU, "D1");
        // Deliberately longer than the 24 characters that remain after the 15 of the code and one
        // blank, so the 40-character cut falls inside the name.
        dictionary::setText(r, kvl::KORVELANADI, "Şirket Aracı Uzun Adıyla Görünür");
        dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, "D");
        dictionary::setText(r, kvl::DONEMYILI, "2006");
        dictionary::setShort(r, kvl::DONEMAY, 1);
        dictionary::setReal(r, kvl::MIKTAR, 1);
        dictionary::setReal(r, kvl::KALANMIKTAR, 1);
        dictionary::setReal(r, kvl::DOVIZTUTAR, 1200);
        dictionary::setReal(r, kvl::YAMORTISMANAYIRMAORANI, 25, 1);
        EXPECT_EQ(f.add(), 0);
        thread.relation(FileId::Korvelan).close();
    }

    // Closes the relation it opens, so calling it ahead of the open-count checks does not disturb
    // them.
    int accrualRecords() {
        EXPECT_TRUE(thread.relation(FileId::Tahakkuk).open());
        const int n = static_cast<int>(thread.file(FileId::Tahakkuk).records());
        thread.relation(FileId::Tahakkuk).close();
        return n;
    }

    // Must stay ahead of thread, which is constructed from fx.process and destroyed before it.
    testing::ProcessFixture fx;
    runtime::Thread thread;
};

TEST_F(CurrencyRun, ShowsTheAssetOnFortyCharactersAndClosesItsFiles) {
    DovizKvlHesabiParams p;
    p.codeFrom = "D1";
    p.year = 2006;
    DovizKvlHesabi(thread, p);

    ASSERT_EQ(fx.ui.progressCaptions, std::vector<std::string>{"Doviz Korvelan Hesap Ekranı"});
    // The code as stored (15), a blank and the name, cut to the line's 40 characters.
    EXPECT_EQ(fx.ui.progressTexts,
              std::vector<std::string>{"D1              Şirket Aracı Uzun Adıyla"});
    EXPECT_EQ(fx.ui.progressCloses, 1);
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_EQ(accrualRecords(), 1);
    for (FileId id :
         {FileId::Korvelan, FileId::Tahakkuk, FileId::SatKvl, FileId::Yasal, FileId::Grub}) {
        EXPECT_EQ(thread.access(id).openCount(), 0) << dictionary::layout(id).label;
    }
}

TEST_F(CurrencyRun, RefusesAMonthOutsideOneToTwelveAndWritesNothing) {
    // The nearest values outside each end of the range.
    for (int month : {0, 13}) {
        fx.ui.shown.clear();
        DovizKvlHesabiParams p;
        p.codeFrom = "D1";
        p.year = 2006;
        p.month = static_cast<std::int16_t>(month);
        DovizKvlHesabi(thread, p);
        // Fatal, because the next lines index the first message.
        ASSERT_EQ(fx.ui.shown.size(), 1u);
        EXPECT_EQ(fx.ui.shown[0].caption, "Uyarı Ekranı");
        EXPECT_EQ(fx.ui.shown[0].text, "Hesaplanacak ay 1 ile 12 arasında olmalıdır.");
    }
    EXPECT_EQ(accrualRecords(), 0);
}

} // namespace
} // namespace korvelan::engine
