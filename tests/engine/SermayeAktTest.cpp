// Tests of the capital transfer and the fund rebuild beyond the golden cases: the shares add
// up to the amount after the correction, every fund keeps the rule of the accumulated fund,
// a refused amount writes no asset, a cancellation restores every asset, and the rebuild's
// Cancel.
#include "engine/SermayeAkt.h"

#include "dictionary/Field.h"
#include "platform/money/Money.h"
#include "runtime/Thread.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvelan::engine {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace tah = dictionary::tah;

// One asset of the register together with its accrual record. The year of a fund is firstYear plus
// its position, so element 1 belongs to firstYear itself.
struct Held {
    std::string code;
    // Decides how many of the funds a given transfer year covers. K2 starts in 2004, so its 777.77
    // and 123.45 belong to 2004 and 2005, while 9.99 belongs to 2006 and stays out of a transfer
    // as of 2005.
    std::string firstYear;
    // Zero marks an asset no longer held. Such an asset takes no share in a transfer, but the
    // rebuild still counts it.
    double remaining;
    std::vector<double> funds; // TAH:DEGERLEMEFONU from element 1
};

// Yearly funds that no ratio divides evenly, over first years 2003 to 2005.
const std::vector<Held> Register{
    {"K1", "2003", 1, {1000.37, 2222.21, 333.33}},
    {"K2", "2004", 3, {777.77, 123.45, 9.99}},
    {"K3", "2003", 0, {5000}}, // no longer held: takes no share
    {"K4", "2005", 1, {0.07}},
    {"K5", "2003", 2, {0.01, 0.02, 0.04, 1e6}},
};
// Their yearly funds up to 2005: 3555.91 + 901.22 + 0.07 + 0.07.
constexpr double FundUpTo2005 = 4457.27;

// Assets whose accumulated fund follows the rule, with their accrual records.
void seed(runtime::Thread& thread, const std::vector<Held>& assets) {
    // The assertions are fatal only to this helper: a failure returns from seed and marks the test
    // as failed, but the calling test runs on with a partly filled register.
    ASSERT_TRUE(thread.relation(FileId::Korvelan).open());
    ASSERT_TRUE(thread.relation(FileId::Tahakkuk).open());
    for (const Held& h : assets) {
        auto& t = thread.file(FileId::Tahakkuk);
        // The record buffer is reused for each asset, so without the clear K4 with its single fund
        // would inherit elements 2 and 3 of an earlier record.
        t.clear();
        dictionary::setText(t.buffer(), tah::KORVELANKODU, h.code);
        double sum = 0;
        for (std::size_t k = 0; k < h.funds.size(); ++k) {
            // Field elements count from 1 and the vector from 0, hence the shift by one.
            dictionary::setReal(t.buffer(), tah::DEGERLEMEFONU, h.funds[k], int(k) + 1);
            // The sum takes in every yearly fund, later years included, because the accumulated
            // fund is not bound to a transfer year: K5 starts with 1000000.07, though just 0.07 of
            // it falls in the years up to 2005.
            sum += h.funds[k];
        }
        ASSERT_EQ(t.add(), 0);
        auto& a = thread.file(FileId::Korvelan);
        a.clear();
        dictionary::setText(a.buffer(), kvl::KORVELANKODU, h.code);
        dictionary::setText(a.buffer(), kvl::KORVELANADI, "Hat " + h.code);
        dictionary::setText(a.buffer(), kvl::DONEMYILI, h.firstYear);
        dictionary::setReal(a.buffer(), kvl::MIKTAR, 1);
        dictionary::setReal(a.buffer(), kvl::KALANMIKTAR, h.remaining);
        // Nothing has gone to capital yet, so the accumulated fund equals the plain sum of the
        // yearly funds.
        dictionary::setReal(a.buffer(), kvl::BIRIKMISDEGERLEMEFONU, sum);
        ASSERT_EQ(a.add(), 0);
    }
    thread.relation(FileId::Tahakkuk).close();
    thread.relation(FileId::Korvelan).close();
}

// What a test compares for one asset: the stored figures, the yearly funds they should follow
// from, and the raw record.
struct Stored {
    std::string code;
    double fund;        // KVL:BIRIKMISDEGERLEMEFONU
    double transferred; // KVL:SERMAYEAKTARILANFON
    std::string year;   // KVL:SERMAYEAKTARIMTARIHI
    double yearly;      // TAH:DEGERLEMEFONU 1..50
    // The whole record as bytes, so that comparing two images shows a change in any field, also in
    // those not picked out above.
    std::vector<char> image;
};

// Reads the whole register back in code order, which lets tests use positions: K1 is element 0 and
// K2 element 1. It opens and closes the files itself, so callers close theirs first.
std::vector<Stored> stored(runtime::Thread& thread) {
    std::vector<Stored> out;
    EXPECT_TRUE(thread.relation(FileId::Korvelan).open());
    EXPECT_TRUE(thread.relation(FileId::Tahakkuk).open());
    auto& a = thread.file(FileId::Korvelan);
    auto& t = thread.file(FileId::Tahakkuk);
    a.clear();
    // The cleared buffer makes the key blank, so the walk starts before the first code.
    EXPECT_EQ(a.setKeyFrom(kvl::keykod), 0);
    while (a.next() == 0) {
        Stored s{dictionary::getText(a.buffer(), kvl::KORVELANKODU),
                 dictionary::getReal(a.buffer(), kvl::BIRIKMISDEGERLEMEFONU),
                 dictionary::getReal(a.buffer(), kvl::SERMAYEAKTARILANFON),
                 dictionary::getText(a.buffer(), kvl::SERMAYEAKTARIMTARIHI),
                 0,
                 {a.buffer(), a.buffer() + a.length()}};
        t.clear();
        dictionary::setText(t.buffer(), tah::KORVELANKODU, s.code);
        // An asset without an accrual record keeps yearly at 0.
        if (t.get(tah::keykod) == 0) {
            // All 50 elements are added, not just those up to the transfer year, because the
            // accumulated fund covers later years too.
            for (int k = 1; k <= 50; ++k) {
                s.yearly += dictionary::getReal(t.buffer(), tah::DEGERLEMEFONU, k);
            }
        }
        out.push_back(s);
    }
    thread.relation(FileId::Tahakkuk).close();
    thread.relation(FileId::Korvelan).close();
    return out;
}

// A transfer over every asset, answered "&Evet".
TransferResult transfer(testing::ProcessFixture& fx, runtime::Thread& thread,
                        const std::string& year, double amount,
                        std::vector<std::string>* lines = nullptr) {
    // The answer is queued before the call, since the question is put while SermayeyeAktar runs.
    // The blank bounds select the full code range.
    fx.ui.answer({1});
    return SermayeyeAktar(thread, {"", "", year, amount}, [lines](const std::string& t) {
        if (lines) {
            lines->push_back(t);
        }
    });
}

// A split by plain proportion rarely ends on whole cents: of 1000, K1 would get about 797.78 and
// K4 about 0.0157. Rounded shares can therefore miss the amount, and the sum over all assets shows
// whether the difference was made good.
TEST(CapitalTransfer, TheSharesAddUpToTheAmountAfterTheCorrection) {
    struct Case {
        double amount;
        double expected; // what goes to capital
    };
    // An amount of 0 asks for the whole fund, so its expected figure is 4457.27. The amount 0.01
    // is the tightest case: four assets take part, yet together they may receive one cent.
    for (const Case c : {Case{0, FundUpTo2005}, Case{1000, 1000}, Case{FundUpTo2005, FundUpTo2005},
                         Case{0.01, 0.01}, Case{1234.56, 1234.56}}) {
        SCOPED_TRACE(c.amount);
        // Each case gets its own data folder, because a transfer lowers the funds that the next
        // case would start from.
        testing::ProcessFixture fx;
        runtime::Thread thread(fx.process);
        seed(thread, Register);
        std::vector<std::string> lines;
        const TransferResult r = transfer(fx, thread, "2005", c.amount, &lines);
        ASSERT_EQ(r.outcome, TransferOutcome::Done);
        // The total is the fund available up to the year and does not depend on the amount: it is
        // 4457.27 also when 1000 is transferred.
        EXPECT_NEAR(r.total, FundUpTo2005, 1e-9);
        double sum = 0;
        for (const Stored& s : stored(thread)) {
            sum += s.transferred;
            // Every fund is its yearly funds less what went to capital.
            EXPECT_NEAR(s.fund, s.yearly - s.transferred, 1e-9) << s.code;
            // K3 must stay unmarked, while the other assets carry the year even where their share
            // is tiny.
            EXPECT_EQ(s.year, s.code == "K3" ? "" : "2005") << s.code;
        }
        // The tolerance absorbs binary addition error only, being far below a cent. The next check
        // then asks for exact equality once both sides are rounded to cents.
        EXPECT_NEAR(sum, c.expected, 1e-9);
        EXPECT_EQ(money::roundTo(sum, 0.01), money::roundTo(c.expected, 0.01));
        ASSERT_FALSE(lines.empty());
        // The first line already comes from the pass that adds up the funds, which starts at the
        // lowest code.
        EXPECT_EQ(lines.front(), "Toplam ... K1              Hat K1");
        EXPECT_EQ(lines.back(), "Sermayeye Aktarım İşlemi Tamamlandı!");
    }
}

TEST(CapitalTransfer, AnAmountAboveTheFundOrBelowZeroWritesNoAsset) {
    testing::ProcessFixture fx;
    runtime::Thread thread(fx.process);
    seed(thread, Register);
    const std::vector<Stored> before = stored(thread);
    // One cent above the available fund is the smallest amount that has to be refused.
    TransferResult r = transfer(fx, thread, "2005", FundUpTo2005 + 0.01);
    EXPECT_EQ(r.outcome, TransferOutcome::Refused);
    // The first message is the question answered by transfer, the second the refusal. The limit is
    // worked out after the question, and its text shows 4457.27 without decimals.
    ASSERT_EQ(fx.ui.shown.size(), 2u);
    EXPECT_EQ(fx.ui.shown[1].caption, "");
    EXPECT_EQ(fx.ui.shown[1].icon, runtime::Icon::None);
    EXPECT_EQ(fx.ui.shown[1].text,
              "Sermayeye Aktarılacak Fon Toplamı\n             4,457 Kadar Olabilir");
    // No answer is queued here, as a negative amount must be turned down before anything is asked.
    // The empty callback means that no progress lines are wanted.
    r = SermayeyeAktar(thread, {"", "", "2005", -10}, {});
    EXPECT_EQ(r.outcome, TransferOutcome::Refused);
    ASSERT_EQ(fx.ui.shown.size(), 3u); // refused before the question
    EXPECT_EQ(fx.ui.shown[2].caption, "Uyarı Ekranı");
    EXPECT_EQ(fx.ui.shown[2].text, "Sermayeye Aktarılacak Tutar Sıfırdan Küçük Olamaz.");
    const std::vector<Stored> after = stored(thread);
    ASSERT_EQ(after.size(), before.size());
    // Both lists come in code order, so equal positions hold the same asset.
    for (std::size_t k = 0; k < after.size(); ++k) {
        EXPECT_EQ(after[k].image, before[k].image) << after[k].code;
    }
}

TEST(CapitalTransfer, NoFundAndNoAmountMarksNoAssetAsTransferred) {
    testing::ProcessFixture fx;
    runtime::Thread thread(fx.process);
    // K1 has yearly funds of zero and K2 has none at all, so both ways of having no fund are
    // covered. The amount 0 asks for everything, which here is nothing.
    seed(thread, {{"K1", "2003", 1, {0, 0}}, {"K2", "2004", 1, {}}});
    const TransferResult r = transfer(fx, thread, "2005", 0);
    EXPECT_EQ(r.outcome, TransferOutcome::Refused);
    ASSERT_EQ(fx.ui.shown.size(), 2u);
    EXPECT_EQ(fx.ui.shown[1].text, "Sermayeye Aktarılacak Fon Bulunamadı.");
    for (const Stored& s : stored(thread)) {
        // Writing the year without an amount would make the asset look transferred, so both fields
        // have to stay empty.
        EXPECT_EQ(s.year, "") << s.code;
        EXPECT_EQ(s.transferred, 0) << s.code;
    }
}

TEST(CapitalTransfer, CancellingEachTransferredYearRestoresEveryAsset) {
    testing::ProcessFixture fx;
    runtime::Thread thread(fx.process);
    seed(thread, Register);
    ASSERT_EQ(transfer(fx, thread, "2005", 1000).outcome, TransferOutcome::Done);
    // A second transfer as of a later year over part of the range.
    fx.ui.answer({1});
    // As of 2006 the fourth fund of K5, 1e6, comes within reach, so 500 can be taken from K4 and
    // K5 although their funds up to 2005 were only 0.07 each.
    ASSERT_EQ(SermayeyeAktar(thread, {"K4", "K5", "2006", 500}, {}).outcome, TransferOutcome::Done);
    // An asset no longer held since its transfer is cancelled all the same.
    ASSERT_TRUE(thread.relation(FileId::Korvelan).open());
    auto& a = thread.file(FileId::Korvelan);
    dictionary::setText(a.buffer(), kvl::KORVELANKODU, "K1");
    ASSERT_EQ(a.get(kvl::keykod), 0);
    // Makes sure that K1 really carries a transferred amount. Without one, cancelling it would
    // prove nothing.
    ASSERT_GT(dictionary::getReal(a.buffer(), kvl::SERMAYEAKTARILANFON), 0);
    dictionary::setReal(a.buffer(), kvl::KALANMIKTAR, 0);
    ASSERT_EQ(a.put(), 0);
    thread.relation(FileId::Korvelan).close();
    // The years are cancelled one after the other, and each run asks its own question, so an
    // answer is queued each time. The assets are checked only after both runs.
    for (const char* year : {"2005", "2006"}) {
        fx.ui.answer({1});
        std::vector<std::string> lines;
        EXPECT_EQ(AktarimIptali(thread, {"", "", year, 0},
                                [&](const std::string& t) { lines.push_back(t); }),
                  TransferOutcome::Done);
        EXPECT_EQ(lines.back(), "Sermayeye Aktarım İptal İşlemi Tamamland");
    }
    for (const Stored& s : stored(thread)) {
        EXPECT_EQ(s.transferred, 0) << s.code;
        EXPECT_EQ(s.year, "") << s.code;
        // The fund must return to the full yearly sum, K5 with its 1e6 included, within the few
        // last binary digits that this comparison allows.
        EXPECT_DOUBLE_EQ(s.fund, s.yearly) << s.code;
    }
}

TEST(FundRebuild, EveryAssetFollowsTheRuleAndCancelStopsAfterTheAssetInHand) {
    testing::ProcessFixture fx;
    runtime::Thread thread(fx.process);
    seed(thread, Register);
    ASSERT_EQ(transfer(fx, thread, "2005", 1000).outcome, TransferOutcome::Done);
    // Funds gone stale, as a copy from elsewhere could leave them.
    ASSERT_TRUE(thread.relation(FileId::Korvelan).open());
    auto& a = thread.file(FileId::Korvelan);
    a.clear();
    ASSERT_EQ(a.setKeyFrom(kvl::keykod), 0);
    while (a.next() == 0) {
        // No asset has 42 as its correct fund, so a record that still shows it was not reached by
        // the rebuild.
        dictionary::setReal(a.buffer(), kvl::BIRIKMISDEGERLEMEFONU, 42);
        ASSERT_EQ(a.put(), 0);
    }
    thread.relation(FileId::Korvelan).close();

    // With Cancel already pressed, the rebuild still finishes the asset it has begun. One asset is
    // therefore rebuilt, K1, and K2 keeps the stale value.
    fx.ui.cancel = true;
    RebuildResult r = BrkmsDegFonDuzelt(thread, fx.ui);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.rebuilt, 1);
    std::vector<Stored> s = stored(thread);
    EXPECT_NEAR(s[0].fund, s[0].yearly - s[0].transferred, 1e-9);
    EXPECT_EQ(s[1].fund, 42);

    fx.ui.cancel = false;
    r = BrkmsDegFonDuzelt(thread, fx.ui);
    EXPECT_FALSE(r.cancelled || r.failed);
    // K3 is counted as well: the rebuild covers every asset, held or not.
    EXPECT_EQ(r.rebuilt, 5);
    for (const Stored& t : stored(thread)) {
        EXPECT_NEAR(t.fund, t.yearly - t.transferred, 1e-9) << t.code;
    }
    // Two runs, two progress windows, both without a caption.
    EXPECT_EQ(fx.ui.progressCaptions, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(fx.ui.percents.back(), 100);
    EXPECT_TRUE(fx.ui.shown.size() == 1); // the transfer's question only
}

} // namespace
} // namespace korvelan::engine
