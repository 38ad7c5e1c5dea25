// The register the list benchmarks work on: assets K000001 ... added in a shuffled order,
// every twentieth no longer held.
#pragma once

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "runtime/Thread.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

namespace dict = korvelan::dictionary;
namespace kvl = korvelan::dictionary::kvl;
using korvelan::dictionary::FileId;

// Zero-padding to six digits makes text order match number order: 42 gives K000042, which sorts
// before K000100. This holds up to 999999; 1000000 gives K1000000, which sorts before K999999.
std::string codeOf(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "K%06d", n);
    return text;
}

// Adds count assets K000001 ... in a shuffled order; every twentieth is no longer held.
void fill(korvelan::runtime::Thread& thread, int count) {
    thread.relation(FileId::Korvelan).open();
    auto& file = thread.file(FileId::Korvelan);
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        order[static_cast<std::size_t>(i)] = i + 1;
    }
    // The fixed seed repeats the same order on every run with the same standard library, so
    // timings compare.
    std::shuffle(order.begin(), order.end(), std::mt19937(2024));
    file.send("QUICKSCAN=on");
    for (int n : order) {
        // One buffer serves all records, so clearing it keeps the previous asset's values out of
        // fields not set below.
        file.clear();
        char* a = file.buffer();
        dict::setText(a, kvl::KORVELANKODU, codeOf(n));
        // Ten groups, 100 to 109. Multiples of 20 all land in group 100, so only that group has
        // assets no longer held.
        dict::setText(a, kvl::KORVELANGRUBU, std::to_string(100 + n % 10));
        dict::setText(a, kvl::KORVELANADI, "Korvelan " + std::to_string(n));
        dict::setDate(a, kvl::ALIMTARIH, 73000 + n % 9000);
        dict::setText(a, kvl::DONEMYILI, "2010");
        dict::setReal(a, kvl::MIKTAR, 2);
        dict::setReal(a, kvl::KALANMIKTAR, n % 20 == 0 ? 0 : 2);
        dict::setReal(a, kvl::BIRIMTUTAR, 1250.5);
        // MIKTAR times BIRIMTUTAR: 2 × 1250.5 = 2501.
        dict::setReal(a, kvl::TUTAR, 2501);
        dict::setText(a, kvl::HESAPSEKLI, "N");
        dict::setText(a, kvl::AMORTISMANAYIRMASEKLI, "D");
        dict::setReal(a, kvl::AMORTISMANERITMEYILI, 5);
        dict::setReal(a, kvl::AMORTISMANAYIRMAORANI, 20);
        file.add();
    }
    file.send("QUICKSCAN=off");
    thread.relation(FileId::Korvelan).close();
}

} // namespace
