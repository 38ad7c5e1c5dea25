// The data version check at start-up and the chain of conversion steps that bring an
// older data folder to the program's version, one record file and one version link at a
// time, each step safe against a stop at any moment.
#pragma once

#include "dictionary/Layouts.h"
#include "platform/store/Layout.h"
#include "settings/OldLayouts.h"

#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::settings {

inline constexpr std::string_view VersiyonKontrolName = "VersiyonKontrol";

// The texts of the check and the steps.
namespace versiyon {
inline constexpr std::string_view NewerProgramNeeded = "Programın Yeni Versionu Yüklenmelidir.";
inline constexpr std::string_view UnknownVersion = "Hatalı Versiyon Convert Yapılamadı.!";
inline constexpr std::string_view StepFailed = "Convert Yapılamadı Çalışan Olabilir";
// The confirmation: a warning box with two buttons, the second one the default.
inline constexpr std::string_view ConfirmCaption = "Uyarı Ekranı";
inline constexpr std::string_view ConfirmText =
    "Korvelan Datası Convert Edilecektir.\n"
    "Bilgilerin Yedeklerini MUTLAKA ALINIZ.!\n"
    "Oluşabilecek bilgi kayıplarından hiçbir sorumluluk kabul edilmez.";
inline constexpr std::string_view ConfirmButtons = "&Convert Yap|Convert İ&ptal";
inline constexpr int ConvertButton = 1;
inline constexpr int CancelButton = 2;
// Messages that end the program, and the error boxes of a step: plain boxes with OK.
inline constexpr std::string_view PlainButtons = "&Tamam";
// The progress window of a step: the heading follows the file's name, the counter line
// reads "Aktarılan Kayıt : <n>/<total>".
inline constexpr std::string_view ProgressCaption = "Dosya Aktarımı";
inline constexpr std::string_view ProgressHeading = " Dosyası Aktarılıyor. Bekleyiniz !";
inline constexpr std::string_view ProgressCounter = "Aktarılan Kayıt :";
// The extensions of the file a step builds and of the copy it keeps of the replaced one.
inline constexpr std::string_view TemporaryExtension = ".Tmp";
inline constexpr std::string_view KeptExtension = ".Esk";
} // namespace versiyon

// The moments of a link at which an observer is told; a test stops the process there to
// show that the data folder starts and converts again whatever the moment.
enum class StepPoint {
    Built,    // the new file is complete under the temporary name; nothing else changed
    Kept,     // the ".Esk" copy holds the data file as it was before the step
    Replaced, // the new file carries the data file's name; the stored version is the old one
    Advanced, // the version after the link is stored
};
using StepObserver = std::function<void(const ChainLink& link, StepPoint point)>;

// Runs the step of a link on its file: builds the file in the new layout under the
// temporary name from the data file opened exclusively in the old layout, keeps the data
// file as the ".Esk" copy and moves the new file into its place in one rename. A missing
// data file, or one already in the new layout (a step stopped after its rename), needs
// nothing and answers true. False when the step failed (its own message box, where it
// has one, was shown); the data file then keeps its old layout and content.
bool convertStep(runtime::Thread& thread, const ChainLink& link, const StepObserver& observer = {});

// The check at start-up, on the main thread after login: compares the stored data version
// (without trailing blanks) with the program's, refuses newer data, asks once whether to
// convert older data, then runs the chain link by link, storing the version after each
// and removing the report field catalogue so that first-run seeding rebuilds it. True
// when start-up may go on: the versions are equal (at once or after the conversion) or
// there is no version record. False when the program must end (after a message, except
// when the conversion was declined: the thread's response is then Cancelled).
bool VersiyonKontrol(runtime::Thread& thread, const StepObserver& observer = {});

} // namespace korvelan::settings
