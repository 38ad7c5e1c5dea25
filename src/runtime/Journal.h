// The program's side of the data folder's journal (store::Journal): the changes over several
// record files that a stopped process left behind finished when the folder is opened, the
// long runs marked while they run, and the runs that a stopped process left unfinished named
// to the user at the next start.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace korvelan::store {
class Journal;
struct FileLayout;
} // namespace korvelan::store

namespace korvelan::runtime {

class Process;
class Ui;

// Our texts.
namespace texts {
// The journal's warnings: their caption and button.
inline constexpr std::string_view JournalCaption = "Uyarı Ekranı";
inline constexpr std::string_view JournalOk = "&Tamam";
// Before the records that finishing a change left alone, each named by file and position.
inline constexpr std::string_view ChangeFinishedLeftAlone =
    "Yarım kalan bir değişiklik tamamlandı; şu kayıtlar o arada başka bir istasyonda "
    "değiştirildiği için olduğu gibi bırakıldı, kontrol ediniz: ";
inline constexpr std::string_view RecordAt = " kayıt "; // between a file and a position
// Before the driver's text and code of what kept an entry from being finished.
inline constexpr std::string_view ChangeNotFinished =
    "Yarım kalan bir değişiklik şimdi tamamlanamadı, veri klasörünün bir sonraki açılışında "
    "yeniden denenecek: ";
// Before the driver's text and code of what kept a change's finished entry from being
// removed: the change is whole, the entry is finished again at the next opening.
inline constexpr std::string_view EntryNotRemoved =
    "Değişiklik tamamlandı, ancak günlükten silinemedi; veri klasörünün bir sonraki "
    "açılışında yeniden denenecek: ";
// The parts of the message of a run that did not finish.
inline constexpr std::string_view RunNotFinished = " işlemi yarım kaldı."; // after the run
inline constexpr std::string_view RunValues = "Değerleri: ";
inline constexpr std::string_view RunStarted = "Başlatan: "; // user (station), time
inline constexpr std::string_view RunAgain =
    "Aynı değerlerle yeniden çalıştırıldığında işlem tamamlanır.";
} // namespace texts

// The layout of a record file by its label, for finishing the journal's entries.
const store::FileLayout* layoutOf(std::string_view label);

// The folder of the process's record files, where the journal lives.
std::string journalFolder(const Process& process);

// Finishes the changes over several files that the journal of the process's data folder
// holds (a process ended before it removed them), and tells the user of any record left
// as it stood or of an entry that could not be finished now. True when none is left;
// finished, when given, counts the entries finished. A change over several files calls it
// before it reads what it changes.
bool finishLeftChanges(Process& process, Ui& ui, int* finished = nullptr);

// Shows the user each run that the journal names as not finished (its station ended while
// it ran) with its values, and that running it again with them completes it; the lines are
// then removed. shownName gives the name the user knows a run by (its menu item) from the
// procedure name the line holds; empty: the procedure's name.
void reportUnfinishedRuns(Process& process, Ui& ui,
                          const std::function<std::string(std::string_view)>& shownName = {});

// The message of an unfinished run's line.
std::string unfinishedRunText(std::string_view run, std::string_view values, std::string_view user,
                              std::string_view station, std::string_view started);

// A long run's line in the journal for as long as the run runs: written when it is made,
// removed when it goes, whichever way the run ends (done, Cancel, a failure). run is the
// procedure's name as the menu starts it; values what it runs with (runValues). A journal
// that cannot be written lets the run go on unmarked.
class RunMark {
public:
    RunMark(Process& process, std::string_view run, std::string values);
    ~RunMark();
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;

    bool marked() const { return marked_; }

private:
    std::unique_ptr<store::Journal> journal_;
    bool marked_ = false;
};

// A run's values as the user typed them: "name: value" joined by ", " (trailing blanks
// dropped; a blank value shown as "(boş)").
using RunValue = std::pair<std::string_view, std::string>;
std::string runValues(std::initializer_list<RunValue> values);
// A range "from - to", a blank bound shown as "(boş)"; a date (day number, 0 = none), a
// number and a check box as the window shows them.
std::string rangeValue(std::string_view from, std::string_view to);
std::string dateValue(std::int32_t day);
std::string numberValue(double value);
std::string checkValue(bool checked);

} // namespace korvelan::runtime
