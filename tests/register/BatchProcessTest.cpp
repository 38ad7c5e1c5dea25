// The walk of a batch process beside another station: a step that rewrites the record it
// was handed keeps what the station changed in the record's other fields meanwhile.
#include "register/BatchProcess.h"

#include "register/RegisterFixture.h"
#include "runtime/AccessObject.h"

#include <gtest/gtest.h>

#include <string>

namespace korvelan::registry {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;

class BatchWalk : public ::testing::Test, public testing::RegisterFixture {};

TEST_F(BatchWalk, AStationsEditOfAnotherFieldBetweenTheStepsReadAndItsWriteIsKept) {
    for (const char* code : {"A1", "A2", "A3"}) {
        addAsset(code, day(2004, 1, 1), "2004");
    }
    BatchProcess p(thread, fx.ui, "Deneme", {FileId::Korvelan, true, kvl::keykod});
    int steps = 0;
    const BatchOutcome outcome = p.run([&] {
        ++steps;
        const std::string code = dictionary::getText(p.record(FileId::Korvelan), kvl::KORVELANKODU);
        {
            // The other station renames the asset the step holds, through its form's path.
            runtime::Thread station(fx.process);
            EXPECT_TRUE(station.relation(FileId::Korvelan).open());
            runtime::AccessObject& access = station.access(FileId::Korvelan);
            station.file(FileId::Korvelan).clear();
            dictionary::setText(access.buffer(), kvl::KORVELANKODU, code);
            EXPECT_EQ(access.fetch(kvl::keykod), runtime::outcome::Done);
            dictionary::setText(access.buffer(), kvl::KORVELANADI, "Sandalye " + code);
            EXPECT_EQ(access.update(), runtime::outcome::Done);
            station.relation(FileId::Korvelan).close();
        }
        dictionary::setReal(p.record(FileId::Korvelan), kvl::YAMORTISMANERITMEYILI, 9);
        EXPECT_TRUE(p.rewrite(FileId::Korvelan));
        return BatchStep::Next;
    });
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(outcome.written, 3);
    EXPECT_FALSE(outcome.failed);
    for (const auto& [code, image] : images(FileId::Korvelan)) {
        SCOPED_TRACE(code);
        EXPECT_EQ(dictionary::getText(image.data(), kvl::KORVELANADI), "Sandalye " + code);
        EXPECT_EQ(dictionary::getReal(image.data(), kvl::YAMORTISMANERITMEYILI), 9);
    }
}

} // namespace
} // namespace korvelan::registry
