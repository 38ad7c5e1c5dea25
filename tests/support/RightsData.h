// Users, groups, rights rows and catalogue entries written straight into a test's record
// files, the rights rows read back, and a record file made to fail its writes part-way
// (an SQL trigger on the database, so the failure comes from the store as a real one would).
#pragma once

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <map>
#include <string>

namespace korvelan::testing {

// A rights row as a test sees it: its group number, menu name and the five letters
// (show, view, insert, change, delete) in that order.
struct RightsRow {
    double group = 0;
    std::string name;
    std::string letters;
    bool operator==(const RightsRow&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const RightsRow& row) {
    return out << "{" << row.group << ", \"" << row.name << "\", \"" << row.letters << "\"}";
}

namespace detail {

template <class Fill> void addRecord(runtime::Thread& thread, dictionary::FileId id, Fill fill) {
    ASSERT_TRUE(thread.relation(id).open());
    store::RecordFile& f = thread.file(id);
    f.clear();
    fill(f.buffer());
    ASSERT_EQ(f.add(), 0);
    thread.relation(id).close();
}

inline void putLetters(char* rec, const std::array<const store::FieldDef*, 5>& fields,
                       const std::string& letters) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        rec[fields[i]->offset] = i < letters.size() ? letters[i] : ' ';
    }
}

inline const std::array<const store::FieldDef*, 5> userLetters{
    &dictionary::dusr::GOSTER, &dictionary::dusr::IZLE, &dictionary::dusr::YENIGIR,
    &dictionary::dusr::DEGISTIR, &dictionary::dusr::SIL};
inline const std::array<const store::FieldDef*, 5> groupLetters{
    &dictionary::dgrp::GOSTER, &dictionary::dgrp::IZLE, &dictionary::dgrp::YENIGIR,
    &dictionary::dgrp::DEGISTIR, &dictionary::dgrp::SIL};

} // namespace detail

inline void addMenu(runtime::Thread& thread, double number, const std::string& name) {
    detail::addRecord(thread, dictionary::FileId::KulMenuList, [&](char* rec) {
        dictionary::setReal(rec, dictionary::men::MENUNO, number);
        dictionary::setText(rec, dictionary::men::MENUADI, name);
    });
}

inline void addUser(runtime::Thread& thread, const std::string& id, const std::string& name,
                    bool master) {
    detail::addRecord(thread, dictionary::FileId::KulUsers, [&](char* rec) {
        dictionary::setText(rec, dictionary::usr::ID, id);
        dictionary::setText(rec, dictionary::usr::NAME, name);
        dictionary::setByte(rec, dictionary::usr::MASTERUSER, master ? 1 : 0);
    });
}

inline void addGroup(runtime::Thread& thread, double number, const std::string& name) {
    detail::addRecord(thread, dictionary::FileId::KulGrups, [&](char* rec) {
        dictionary::setReal(rec, dictionary::grp::GRUPNO, number);
        dictionary::setText(rec, dictionary::grp::GRUPADI, name);
    });
}

inline void addMembership(runtime::Thread& thread, const std::string& user, double group,
                          const std::string& groupName) {
    detail::addRecord(thread, dictionary::FileId::KulGUsers, [&](char* rec) {
        dictionary::setText(rec, dictionary::gusr::ID, user);
        dictionary::setReal(rec, dictionary::gusr::GRUPNO, group);
        dictionary::setText(rec, dictionary::gusr::GRUPADI, groupName);
    });
}

inline void addGroupRow(runtime::Thread& thread, double group, double menu, const std::string& name,
                        const std::string& letters) {
    detail::addRecord(thread, dictionary::FileId::KulDGrups, [&](char* rec) {
        dictionary::setReal(rec, dictionary::dgrp::GRUPNO, group);
        dictionary::setReal(rec, dictionary::dgrp::MENUNO, menu);
        dictionary::setText(rec, dictionary::dgrp::MENUADI, name);
        detail::putLetters(rec, detail::groupLetters, letters);
    });
}

inline void addUserRow(runtime::Thread& thread, const std::string& user, double menu,
                       const std::string& name, const std::string& letters, double group = 0) {
    detail::addRecord(thread, dictionary::FileId::KulDUsers, [&](char* rec) {
        dictionary::setText(rec, dictionary::dusr::ID, user);
        dictionary::setReal(rec, dictionary::dusr::GRUPNO, group);
        dictionary::setReal(rec, dictionary::dusr::MENUNO, menu);
        dictionary::setText(rec, dictionary::dusr::MENUADI, name);
        detail::putLetters(rec, detail::userLetters, letters);
    });
}

// Every record of a file, read on an instance of the test's own, each turned into a value.
template <class Read>
auto readAll(runtime::Thread& thread, dictionary::FileId id, int key, Read read) {
    std::map<double, RightsRow> out;
    store::RecordFile f(dictionary::layout(id));
    if (f.open(thread.process().fileName(id), store::OpenMode::ReadOnly) != 0 ||
        f.setKey(key) != 0) {
        return out;
    }
    while (f.next() == 0) {
        read(f.buffer(), out);
    }
    return out;
}

// A user's rights rows by menu number.
inline std::map<double, RightsRow> userRows(runtime::Thread& thread, const std::string& user) {
    namespace dusr = dictionary::dusr;
    return readAll(thread, dictionary::FileId::KulDUsers, dusr::IdKey,
                   [&](const char* rec, std::map<double, RightsRow>& out) {
                       if (dictionary::getText(rec, dusr::ID) != user) {
                           return;
                       }
                       std::string letters;
                       for (const store::FieldDef* field : detail::userLetters) {
                           letters += rec[field->offset];
                       }
                       out[dictionary::getReal(rec, dusr::MENUNO)] = {
                           dictionary::getReal(rec, dusr::GRUPNO),
                           dictionary::getText(rec, dusr::MENUADI), letters};
                   });
}

// A group's rights rows by menu number (the group number is the group's own).
inline std::map<double, RightsRow> groupRows(runtime::Thread& thread, double group) {
    namespace dgrp = dictionary::dgrp;
    return readAll(thread, dictionary::FileId::KulDGrups, dgrp::GrpKey,
                   [&](const char* rec, std::map<double, RightsRow>& out) {
                       if (dictionary::getReal(rec, dgrp::GRUPNO) != group) {
                           return;
                       }
                       std::string letters;
                       for (const store::FieldDef* field : detail::groupLetters) {
                           letters += rec[field->offset];
                       }
                       out[dictionary::getReal(rec, dgrp::MENUNO)] = {
                           group, dictionary::getText(rec, dgrp::MENUADI), letters};
                   });
}

// Runs SQL on a record file's database from a connection of the test's own.
inline void runSql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// From now on an add to the file fails, as a full disk would fail it, once the file holds
// records records (counting those of the open transaction); 0 fails every add.
inline void failAddsFrom(const std::string& file, int records) {
    runSql(file, "CREATE TRIGGER failing_add BEFORE INSERT ON records WHEN (SELECT count(*) FROM "
                 "records) >= " +
                     std::to_string(records) + " BEGIN SELECT abs(-9223372036854775807 - 1); END;");
}

// From now on a delete fails once the file holds fewer than records records.
inline void failDeletesBelow(const std::string& file, int records) {
    runSql(file, "CREATE TRIGGER failing_delete BEFORE DELETE ON records WHEN (SELECT count(*) "
                 "FROM records) < " +
                     std::to_string(records) + " BEGIN SELECT abs(-9223372036854775807 - 1); END;");
}

} // namespace korvelan::testing
