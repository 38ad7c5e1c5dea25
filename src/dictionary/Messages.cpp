// The message table. Message 7 carries the first sentence of message 8: the update that
// raises it does not come from a form, so there are no changes to display or recall.
#include "dictionary/Messages.h"

#include <algorithm>
#include <array>

namespace korvelan::dictionary {
namespace {

// Holds the fixed table of user messages and turns a message id into the text to display. A caller
// passes an id and the run-time values to messageText, which looks up the row with findMessage,
// expands its placeholders with fill and adds the suffix for fatal messages. The table is constant
// and built at compile time, so the functions share no mutable state and can be called in any
// order.
constexpr bool YesNo = true;
// Fatal is the fifth initialiser of a row, so a fatal row must spell out false for the fourth.
// Both constants are true, so mixing them up still compiles but sets the wrong flag.
constexpr bool Fatal = true;

constexpr std::array table{
    Message{2, "Access Denied", "Could not get write access to %File so trying read-only."},
    Message{4, "Record Insert Error",
            "An error was experienced adding this record to %File.  Error: %ErrorText."},
    Message{7, "Record Was Not Updated", "This record was changed by another station."},
    Message{8, "Record Was Not Updated",
            "This record was changed by another station. Those changes will now be displayed. "
            "Use the Ditto Button or Ctrl+H to recall your changes."},
    Message{11, "Confirm Delete", "Are you sure you want to delete the highlighted record?", YesNo},
    Message{12, "File Creation Error", "Error: (%ErrorText) creating %File.", false, Fatal},
    Message{14, "Invalid Request", "This form cannot be used to delete a record"},
    Message{15, "Duplicate Key Error",
            "Adding this record creates a duplicate entry for the key: %Message"},
    Message{19, "Value Error", "The value of %Field must be in the list : %Message."},
    Message{25, "Invalid Request", "This form cannot be used to insert a record"},
    Message{26, "Invalid File", "File %File is invalid.  Error: %ErrorText.", false, Fatal},
    Message{29, "File Access Error", "File %File could not be opened.  Error: %ErrorText.", false,
            Fatal},
    Message{31, "Record was not updated",
            "An error (%ErrorText) was experienced when making changes to the %File file."},
    Message{32, "Key was not built", "The keys of %File could not be built.  Error: %ErrorText."},
    Message{33, "Invalid Key", "%File key file is invalid. Key must be rebuilt."},
    Message{39, "Record Delete Error",
            "An error was experienced deleting this record. Do you want to try to delete it "
            "again?",
            YesNo},
    Message{40, "Record Update Error",
            "An error was experienced changing this record. Do you want to try to save again?",
            YesNo},
    Message{45, "File Usage Error", "Attempt to use file (%File) before it was opened"},
};

// A row out of ascending id order, such as 14 placed after 15, stops the build.
static_assert(std::is_sorted(table.begin(), table.end(),
                             [](const Message& a, const Message& b) { return a.id < b.id; }));

} // namespace

std::span<const Message> messages() {
    return table;
}

// Scans linearly and returns null for an id not in the table. The pointer refers to static
// storage, so it stays valid and must not be freed.
const Message* findMessage(int id) {
    for (const Message& m : table)
        if (m.id == id)
            return &m;
    return nullptr;
}

std::string fill(std::string_view text, const MessageValues& values) {
    struct Placeholder {
        std::string_view name;
        std::string_view value;
    };
    // %File is a prefix of no other placeholder, so the order here does not matter.
    const std::array placeholders{
        Placeholder{"%File", values.file},
        Placeholder{"%Field", values.field},
        Placeholder{"%Message", values.message},
        Placeholder{"%ErrorText", values.errorText},
    };
    // One left-to-right pass; inserted values go straight to the output and are never scanned
    // again, so a "%File" inside an error text stays literal.
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text[i] == '%') {
            for (const Placeholder& p : placeholders) {
                // substr shortens itself near the end of the text, so a cut-off name such as "%Fi"
                // simply fails to match.
                if (text.substr(i, p.name.size()) == p.name) {
                    out += p.value;
                    i += p.name.size();
                    replaced = true;
                    break;
                }
            }
        }
        // Ordinary characters and a '%' that starts no known placeholder are copied unchanged.
        if (!replaced)
            out += text[i++];
    }
    return out;
}

std::string messageText(int id, const MessageValues& values) {
    const Message* m = findMessage(id);
    // An unknown id gives an empty string.
    if (!m)
        return {};
    std::string out = fill(m->text, values);
    // Appended after fill, so the suffix is not searched for placeholders.
    if (m->fatal)
        out += FatalSuffix;
    return out;
}

} // namespace korvelan::dictionary
