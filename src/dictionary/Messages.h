// The numbered messages of the file and form layer: title, text with the placeholders
// %File, %Field, %Message and %ErrorText, whether the message asks yes or no, and whether
// it is fatal (its text is followed by FatalSuffix and the program ends).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace korvelan::dictionary {

struct Message {
    int id;
    std::string_view title;
    std::string_view text;
    bool asksYesNo = false;
    bool fatal = false;
};

// The message numbers the program raises.
namespace msg {
inline constexpr int AccessDenied = 2;
inline constexpr int InsertError = 4;
inline constexpr int ChangedByAnother = 7;     // an update through a relation object
inline constexpr int ChangedByAnotherForm = 8; // the same, from a form
inline constexpr int ConfirmDelete = 11;
inline constexpr int CreationError = 12;
inline constexpr int CannotDelete = 14;
inline constexpr int DuplicateKey = 15;
inline constexpr int ValueError = 19;
inline constexpr int CannotInsert = 25;
inline constexpr int InvalidFile = 26;
inline constexpr int AccessError = 29;
inline constexpr int ProcessUpdateError = 31; // a process's rewrite failed
inline constexpr int KeyNotBuilt = 32;
inline constexpr int InvalidKey = 33;
inline constexpr int RecordDeleteError = 39;
inline constexpr int RecordUpdateError = 40;
inline constexpr int UsageError = 45;
} // namespace msg

// Appended to the text of a fatal message.
inline constexpr std::string_view FatalSuffix = "  Press OK to end this application";

// All messages, by ascending number.
std::span<const Message> messages();
// The message of that number, or nullptr.
const Message* findMessage(int id);

// What fills the placeholders.
struct MessageValues {
    std::string_view file = {};      // %File: the file's label
    std::string_view field = {};     // %Field
    std::string_view message = {};   // %Message: a key name, a value list
    std::string_view errorText = {}; // %ErrorText: the driver's error text
};

// Replaces every placeholder in one pass from left to right; a value that itself holds a
// placeholder is not expanded again. Any other '%' stays as it is.
std::string fill(std::string_view text, const MessageValues& values);

// The message's text filled in, with FatalSuffix after it when the message is fatal. An
// unknown number gives an empty text.
std::string messageText(int id, const MessageValues& values);

} // namespace korvelan::dictionary
