// The numbered messages: the table of numbers, titles and kinds, and the filling of the
// placeholders with the fatal suffix after the fatal ones.
#include "dictionary/Messages.h"

#include <gtest/gtest.h>

#include <string>

namespace korvelan::dictionary {
namespace {

// Compares the message table entry by entry with a literal list, then the texts made from it, then
// the placeholder filling on its own. findMessage gives the entry of a number or null, messageText
// fills the entry's text with the values passed, and fill does the replacing. The fatal flag in
// the first test and the closing sentence about ending the application in the second go together
// for messages 12, 26 and 29.
TEST(Messages, EveryNumberHasItsTitleAndKind) {
    struct Case {
        int id;
        const char* title;
        bool asksYesNo;
        bool fatal;
    };
    const Case cases[] = {
        {2, "Access Denied", false, false},
        {4, "Record Insert Error", false, false},
        {7, "Record Was Not Updated", false, false},
        {8, "Record Was Not Updated", false, false},
        {11, "Confirm Delete", true, false},
        {12, "File Creation Error", false, true},
        {14, "Invalid Request", false, false},
        {15, "Duplicate Key Error", false, false},
        {19, "Value Error", false, false},
        {25, "Invalid Request", false, false},
        {26, "Invalid File", false, true},
        {29, "File Access Error", false, true},
        {31, "Record was not updated", false, false},
        {32, "Key was not built", false, false},
        {33, "Invalid Key", false, false},
        {39, "Record Delete Error", true, false},
        {40, "Record Update Error", true, false},
        {45, "File Usage Error", false, false},
    };
    // With equal counts and the 18 different numbers found below, the table has no room for a
    // message missing from this list.
    ASSERT_EQ(messages().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Message* m = findMessage(c.id);
        // Stops the test here, since the lines below read through m.
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->id, c.id);
        EXPECT_EQ(m->title, c.title);
        EXPECT_EQ(m->asksYesNo, c.asksYesNo);
        EXPECT_EQ(m->fatal, c.fatal);
        EXPECT_FALSE(m->text.empty());
    }
    // One number below the smallest in the table and one above the largest.
    EXPECT_EQ(findMessage(1), nullptr);
    EXPECT_EQ(findMessage(47), nullptr);
}

TEST(Messages, PlaceholdersAreFilledAndFatalTextsGetTheSuffix) {
    struct Case {
        int id;
        MessageValues values;
        const char* text;
    };
    // Values not named stay empty. Messages 11 and 8 have no placeholder, so they pass none.
    const Case cases[] = {
        {45, {.file = "Tahakkuk"}, "Attempt to use file (Tahakkuk) before it was opened"},
        {31,
         {.file = "Process:View", .errorText = "Disk Full"},
         "An error (Disk Full) was experienced when making changes to the Process:View file."},
        {2, {.file = "KulUsers"}, "Could not get write access to KulUsers so trying read-only."},
        {12,
         {.file = "Grub", .errorText = "Access Denied"},
         "Error: (Access Denied) creating Grub.  Press OK to end this application"},
        {29,
         {.file = "Korvelan", .errorText = "File System Error"},
         "File Korvelan could not be opened.  Error: File System Error.  Press OK to end this "
         "application"},
        {26,
         {.file = "SatKvl", .errorText = "Invalid Record Declaration"},
         "File SatKvl is invalid.  Error: Invalid Record Declaration.  Press OK to end this "
         "application"},
        {15,
         {.message = "KVL:keykod"},
         "Adding this record creates a duplicate entry for the key: KVL:keykod"},
        {33, {.file = "Rapor"}, "Rapor key file is invalid. Key must be rebuilt."},
        {11, {}, "Are you sure you want to delete the highlighted record?"},
        {8,
         {},
         "This record was changed by another station. Those changes will now be displayed. "
         "Use the Ditto Button or Ctrl+H to recall your changes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(messageText(c.id, c.values), c.text);
    }
    // A number outside the table gives an empty text even when values are passed.
    EXPECT_EQ(messageText(1, {.file = "Korvelan"}), "");
}

TEST(Messages, FilledValuesAreNotExpandedAgain) {
    // The text is filled in one pass. Replacing name after name would turn the inserted "%Field"
    // into "F"; here it stays. A lone "%" and the unknown "%Other" are copied as they are.
    EXPECT_EQ(fill("%File / %Field / %Message / %ErrorText / 100% / %Other",
                   {.file = "%Field", .field = "F", .message = "%File", .errorText = "E"}),
              "%Field / F / %File / E / 100% / %Other");
    EXPECT_EQ(fill("%File%File", {.file = "A"}), "AA");
    // A name cut off by the end of the text is no placeholder.
    EXPECT_EQ(fill("%Fil", {.file = "A"}), "%Fil");
}

} // namespace
} // namespace korvelan::dictionary
