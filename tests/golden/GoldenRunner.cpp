// korvelan-golden: runs every golden case file of a folder (by default the project's own
// engine cases), prints one line per failed expectation and a closing count of cases.
// Exit status 0 only when every case passed.
#include "golden/GoldenCase.h"

#include <cstdio>
#include <filesystem>

#ifndef KORVELAN_GOLDEN_DIR
#define KORVELAN_GOLDEN_DIR "golden/engine"
#endif

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : KORVELAN_GOLDEN_DIR;
    const auto files = korvelan::golden::caseFiles(folder);
    if (files.empty()) {
        std::printf("no case files in %s\n", folder.string().c_str());
        std::printf("0 passed, 1 failed\n");
        return 1;
    }
    int passed = 0;
    int failed = 0;
    for (const auto& file : files) {
        const auto result = korvelan::golden::runCaseFile(file);
        for (const auto& failure : result.failures) {
            std::printf("%s\n", korvelan::golden::failureLine(result, failure).c_str());
        }
        result.passed() ? ++passed : ++failed;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
