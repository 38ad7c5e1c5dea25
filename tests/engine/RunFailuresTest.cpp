// The accrual and currency runs when the store fails under them: a disk that fills up in
// the middle of a range run, and a damaged page in the middle of the asset file. Such a run
// ends with the message of what failed, never quietly, and the year is not marked as
// calculated.
#include "dictionary/Field.h"
#include "engine/DovizKvlHesabi.h"
#include "engine/KvlHesabi.h"
#include "platform/store/DiskFault.h"
#include "runtime/Thread.h"
#include "support/LandedAssets.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace korvelan::engine {
namespace {

using dictionary::FileId;
namespace deg = dictionary::deg;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;

constexpr int Assets = 1500;

std::string assetCode(int n) {
    char code[16];
    std::snprintf(code, sizeof code, "K%05d", n);
    return code;
}
std::string assetName(int n) {
    return "Masa " + std::to_string(n);
}

class RunFailures : public ::testing::Test {
protected:
    RunFailures() {
        // Every file of these tests writes through the seam that can fill the disk.
        store::faults::freeDisk();
        addAssets();
        addYearRecord();
    }
    ~RunFailures() override { store::faults::freeDisk(); }

    void addAssets() {
        runtime::Thread thread(fx.process);
        ASSERT_TRUE(thread.relation(FileId::Korvelan).open());
        auto& f = thread.file(FileId::Korvelan);
        ASSERT_EQ(f.beginTransaction(), 0);
        for (int n = 0; n < Assets; ++n) {
            f.clear();
            char* r = f.buffer();
            dictionary::setText(r, kvl::KORVELANKODU, assetCode(n));
            dictionary::setText(r, kvl::KORVELANADI, assetName(n));
            dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, "D");
            dictionary::setText(r, kvl::HESAPSEKLI, "N");
            dictionary::setText(r, kvl::DONEMYILI, "2006");
            dictionary::setShort(r, kvl::DONEMAY, 1);
            dictionary::setReal(r, kvl::MIKTAR, 1);
            dictionary::setReal(r, kvl::KALANMIKTAR, 1);
            dictionary::setReal(r, kvl::TUTAR, 1000);
            dictionary::setReal(r, kvl::DOVIZTUTAR, 100);
            dictionary::setReal(r, kvl::AMORTISMANAYIRMAORANI, 20, 1);
            dictionary::setReal(r, kvl::YAMORTISMANAYIRMAORANI, 20, 1);
            ASSERT_EQ(f.add(), 0);
        }
        ASSERT_EQ(f.commitTransaction(), 0);
        thread.relation(FileId::Korvelan).close();
    }

    void addYearRecord() {
        runtime::Thread thread(fx.process);
        ASSERT_TRUE(thread.relation(FileId::Degerleme).open());
        auto& f = thread.file(FileId::Degerleme);
        f.clear();
        dictionary::setText(f.buffer(), deg::DEGERLEMEYILI, "2006");
        dictionary::setText(f.buffer(), deg::HESAPLANANYIL, "2005");
        dictionary::setShort(f.buffer(), deg::HESAPLANANAY, 12);
        ASSERT_EQ(f.add(), 0);
        thread.relation(FileId::Degerleme).close();
    }

    // The year and month the year's record says were calculated, as "yyyy/m".
    std::string stamp() {
        runtime::Thread thread(fx.process);
        EXPECT_TRUE(thread.relation(FileId::Degerleme).open());
        auto& f = thread.file(FileId::Degerleme);
        f.clear();
        dictionary::setText(f.buffer(), deg::DEGERLEMEYILI, "2006");
        EXPECT_EQ(f.get(deg::KeyYil), 0);
        const std::string text =
            dictionary::getText(f.buffer(), deg::HESAPLANANYIL) + "/" +
            std::to_string(dictionary::getShort(f.buffer(), deg::HESAPLANANAY));
        thread.relation(FileId::Degerleme).close();
        return text;
    }

    // The assets whose accrual record holds the year's charge.
    int calculated() {
        runtime::Thread thread(fx.process);
        EXPECT_TRUE(thread.relation(FileId::Tahakkuk).open());
        auto& f = thread.file(FileId::Tahakkuk);
        int count = 0;
        f.set();
        while (f.next() == 0) {
            count += dictionary::getReal(f.buffer(), tah::BUYILAYRILANAMORTISMAN, 1) == 200;
        }
        thread.relation(FileId::Tahakkuk).close();
        return count;
    }

    static KvlHesabiParams rangeRun() {
        KvlHesabiParams p;
        p.mode = "E";
        p.year = 2006;
        p.month = 12;
        return p;
    }

    // The number a failure message starts with.
    static long countIn(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

    testing::ProcessFixture fx;
};

TEST_F(RunFailures, ASoundRangeRunCalculatesEveryAssetAndMarksTheYear) {
    runtime::Thread thread(fx.process);
    EXPECT_TRUE(KvlHesabi(thread, rangeRun()));
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_EQ(calculated(), Assets);
    EXPECT_EQ(stamp(), "2006/12");
}

TEST_F(RunFailures, AFullDiskEndsTheRunWithTheCountOfWhatWasNotWritten) {
    runtime::Thread thread(fx.process);
    store::faults::fillDiskAfter(8'000'000);
    EXPECT_FALSE(KvlHesabi(thread, rangeRun()));
    store::faults::freeDisk();

    ASSERT_EQ(fx.ui.shown.size(), 1u);
    const std::string text = fx.ui.shown[0].text;
    EXPECT_EQ(fx.ui.shown[0].caption, "Uyarı Ekranı");
    EXPECT_NE(text.find(" kayıt yazılamadı ("), std::string::npos) << text;
    EXPECT_NE(text.find("Disk Full, 18). İşlem tamamlanamadı."), std::string::npos) << text;
    const int done = calculated();
    EXPECT_GT(done, 0);
    EXPECT_LT(done, Assets);
    // Every asset without its charge had at least one write fail.
    EXPECT_GE(countIn(text), Assets - done) << text;
    EXPECT_EQ(stamp(), "2005/12") << "a run that failed marks nothing as calculated";
}

TEST_F(RunFailures, TheCurrencyRunCountsItsFailedWritesToo) {
    runtime::Thread thread(fx.process);
    ASSERT_TRUE(KvlHesabi(thread, rangeRun()));
    store::faults::fillDiskAfter(0);
    DovizKvlHesabiParams p;
    p.mode = "E";
    p.year = 2006;
    p.month = 12;
    EXPECT_FALSE(DovizKvlHesabi(thread, p));
    store::faults::freeDisk();
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_GE(countIn(fx.ui.shown[0].text), Assets) << fx.ui.shown[0].text;
}

// The count a failed run gives is of the assets whose writes landed: the accrual record with
// the year's charge and the asset with its remaining quantity. The assets start with half
// their quantity left, so that the asset's own write shows as well.
class LandedCount : public RunFailures {
protected:
    void expectCountOfLanded(const std::function<void()>& fail) {
        {
            runtime::Thread t(fx.process);
            ASSERT_TRUE(t.relation(FileId::Korvelan).open());
            ASSERT_TRUE(t.relation(FileId::Tahakkuk).open());
            auto& f = t.file(FileId::Korvelan);
            ASSERT_EQ(f.set(), 0);
            while (f.next() == 0) {
                dictionary::setReal(f.buffer(), kvl::KALANMIKTAR, 0.5);
                ASSERT_EQ(f.put(), 0);
            }
            t.relation(FileId::Tahakkuk).close();
            t.relation(FileId::Korvelan).close();
        }
        fail();
        {
            runtime::Thread thread(fx.process);
            EXPECT_FALSE(KvlHesabi(thread, rangeRun()));
        }
        store::faults::freeDisk();
        ASSERT_EQ(fx.ui.shown.size(), 1u);
        const std::string text = fx.ui.shown[0].text;

        const long whole = testing::assetsLanded(
            fx.process, [](const char* a) { return dictionary::getReal(a, kvl::KALANMIKTAR) == 1; },
            [](const char* r) {
                return dictionary::getReal(r, tah::BUYILAYRILANAMORTISMAN, 1) == 200;
            });
        EXPECT_LT(whole, Assets);
        EXPECT_NE(text.find("\n" + std::to_string(whole) + " korvelan hesaplandı, son ulaşılan: "),
                  std::string::npos)
            << text;
    }
};

TEST_F(LandedCount, ADiskThatFillsUpCountsNoAssetWhoseGroupWasLost) {
    expectCountOfLanded([] { store::faults::fillDiskAfter(8'000'000); });
}

TEST_F(LandedCount, RefusedRewritesOfTheAccrualRecordsCountNoAsset) {
    expectCountOfLanded([this] { fx.refuseUpdates("Tahakkuk.Db"); });
}

TEST_F(RunFailures, ADamagedPageInTheMiddleOfTheAssetFileIsReportedAndMarksNothing) {
    // The page that holds the image of an asset in the middle of the file is overwritten.
    const std::string name = fx.dataFile("Korvelan.Db");
    std::string bytes;
    {
        std::ifstream in(name, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t at = bytes.find(assetName(Assets / 2) + "  ");
    ASSERT_NE(at, std::string::npos);
    constexpr std::size_t Page = 4096;
    {
        std::fstream out(name, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(static_cast<std::streamoff>(at / Page * Page));
        const std::string garbage(Page, '\x5A');
        out.write(garbage.data(), Page);
    }

    runtime::Thread thread(fx.process);
    EXPECT_FALSE(KvlHesabi(thread, rangeRun()));
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    // The writes the damaged page took with it may be counted too; the read is named.
    const std::string text = fx.ui.shown[0].text;
    EXPECT_NE(
        text.find(
            "Korvelan.Db okunurken hata oluştu (File System Error, 90). İşlem tamamlanamadı."),
        std::string::npos)
        << text;
    EXPECT_LT(calculated(), Assets);
    EXPECT_EQ(stamp(), "2005/12");
}

// A Ui that tells another process when the run reached its n-th asset.
class SignallingUi : public testing::ScriptedUi {
public:
    SignallingUi(int fd, int at) : fd_(fd), at_(at) {}
    void progressText(const std::string&) override {
        if (++seen_ == at_) {
            const char byte = 1;
            (void)!write(fd_, &byte, 1);
        }
    }

private:
    int fd_;
    int at_;
    int seen_ = 0;
};

TEST_F(RunFailures, ARunKilledMidwayLeavesTheYearsMarkAsItWas) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        SignallingUi ui(ready[1], Assets / 3);
        runtime::Process process(ui,
                                 std::make_unique<ini::Settings>(fx.dir.path() / "korvelan.INI"));
        process.setDataFolder((fx.dir.path() / "Dat").string());
        runtime::Thread thread(process);
        KvlHesabi(thread, rangeRun());
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_LT(calculated(), Assets);
    EXPECT_EQ(stamp(), "2005/12");
}

} // namespace
} // namespace korvelan::engine
