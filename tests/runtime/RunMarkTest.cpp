// A long run's line in the data folder's journal: a run that is going on is never named as
// unfinished, not by this station nor by another; a run whose process ended while it ran is
// named once at the next start, with its values, who started it where and when, and that
// running it again with them completes it; a run that ended leaves no line.
#include "runtime/Journal.h"

#include "platform/store/Journal.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace korvelan::runtime {
namespace {

std::string hostName() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

std::vector<store::RunLine> lines(Process& process) {
    // Read as the journal holds them, without taking any out.
    store::Journal journal(journalFolder(process));
    std::vector<store::RunLine> out;
    if (!store::RecordFile::exists(journal.fileName())) {
        return out;
    }
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(journal.fileName().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT run, vals FROM runs", -1, &stmt, nullptr), SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        store::RunLine line;
        line.run = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        line.values = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        out.push_back(line);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

TEST(RunMark, ARunGoingOnIsNotNamedAndOneThatEndedLeavesNoLine) {
    testing::ProcessFixture fx;
    fx.process.GloKullaniciId = "AYSE";
    {
        const RunMark mark(fx.process, "TopluSilKorvelanFiltreEkrani", "Yıl: 2024");
        EXPECT_TRUE(mark.marked());
        ASSERT_EQ(lines(fx.process).size(), 1u);
        // Another station starting meanwhile: a process of its own.
        testing::ProcessFixture other;
        other.process.setDataFolder(fx.process.dataFolder());
        reportUnfinishedRuns(other.process, other.ui);
        reportUnfinishedRuns(fx.process, fx.ui);
        EXPECT_TRUE(other.ui.shown.empty());
        EXPECT_TRUE(fx.ui.shown.empty());
        EXPECT_EQ(lines(fx.process).size(), 1u);
    }
    EXPECT_TRUE(lines(fx.process).empty());
    reportUnfinishedRuns(fx.process, fx.ui);
    EXPECT_TRUE(fx.ui.shown.empty());
}

// A start with no line left behind does not wait for the change lock another station
// holds while it makes a change over several files.
TEST(RunMark, AStartWithNoLineLeftWaitsForNoOtherStationsChange) {
    testing::ProcessFixture fx;
    {
        const RunMark mark(fx.process, "TopluSilKorvelanFiltreEkrani", "");
    } // the journal exists, with no line in it
    store::Journal changing(journalFolder(fx.process));
    ASSERT_EQ(changing.lock(std::chrono::milliseconds(0)), store::err::Ok);
    store::Journal starting(journalFolder(fx.process));
    std::vector<store::RunLine> taken;
    EXPECT_EQ(starting.takeAbandonedRuns(taken, std::chrono::milliseconds(0)), store::err::Ok);
    EXPECT_TRUE(taken.empty());
    changing.unlock();
}

TEST(RunMark, ARunWhoseProcessEndedIsNamedOnceWithItsValues) {
    testing::ProcessFixture fx;
    fx.process.GloKullaniciId = "AYSE";
    const std::string values = runValues(
        {{"Korvelan Kodu", rangeValue("B00000001", "")}, {"Yıl", "2024"}, {"Özel Kod", "   "}});
    EXPECT_EQ(values, "Korvelan Kodu: B00000001 - (boş), Yıl: 2024, Özel Kod: (boş)");
    const pid_t child = fork();
    if (child == 0) {
        const RunMark mark(fx.process, "TopluSilKorvelanFiltreEkrani", values);
        _exit(mark.marked() ? 7 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 7);
    ASSERT_EQ(lines(fx.process).size(), 1u);

    reportUnfinishedRuns(fx.process, fx.ui, [](std::string_view procedure) {
        return procedure == "TopluSilKorvelanFiltreEkrani" ? "Toplu Korvelan Silinmesi" : "";
    });
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    const std::string& text = fx.ui.shown[0].text;
    const std::string head =
        "\"Toplu Korvelan Silinmesi\" işlemi yarım kaldı.\nDeğerleri: " + values +
        "\nBaşlatan: AYSE (" + hostName() + "), ";
    EXPECT_EQ(text.substr(0, head.size()), head) << text;
    const std::string tail = "\nAynı değerlerle yeniden çalıştırıldığında işlem tamamlanır.";
    ASSERT_GT(text.size(), head.size() + tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The time it began: "dd.mm.yyyy hh:mm:ss".
    EXPECT_EQ(text.size() - head.size() - tail.size(), std::string("04.01.2027 11:30:00").size());
    EXPECT_EQ(fx.ui.shown[0].caption, "Uyarı Ekranı");

    // Shown once: the line is gone.
    EXPECT_TRUE(lines(fx.process).empty());
    reportUnfinishedRuns(fx.process, fx.ui);
    EXPECT_EQ(fx.ui.shown.size(), 1u);
}

TEST(RunMark, AFolderWhoseJournalCannotBeWrittenLetsTheRunGoOnUnmarked) {
    testing::ProcessFixture fx;
    fx.process.setDataFolder((fx.dir.path() / "no such folder").string());
    const RunMark mark(fx.process, "Birlestir", {});
    EXPECT_FALSE(mark.marked());
    reportUnfinishedRuns(fx.process, fx.ui);
    EXPECT_TRUE(fx.ui.shown.empty());
}

} // namespace
} // namespace korvelan::runtime
