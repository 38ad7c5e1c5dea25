// Fuzz target of the expression evaluator and the display pictures: any input, as an
// expression or as a picture, must end in a result (possibly empty) without a crash, a
// sanitizer report, unbounded memory or unbounded time.
#include "platform/evaluator/Evaluator.h"
#include "platform/evaluator/Picture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using korvelan::evaluator::Evaluator;
using korvelan::evaluator::Index;
using korvelan::evaluator::Value;

// A resolver like the runners': scalar fields, and 75-element arrays that refuse indexes
// outside 1..75.
std::optional<Value> field(std::string_view name, Index index) {
    if (name == "KVL:KORVELANKODU" || name == "KVL:KORVELANADI")
        return index ? std::nullopt : std::optional<Value>(Value("A001 Bina"));
    if (name == "KVL:TUTAR" || name == "KVL:ALIMTARIH")
        return index ? std::nullopt : std::optional<Value>(Value(74514.0));
    if (name.substr(0, 4) == "TAH:" || name.substr(0, 5) == "OTAH:") {
        if (!index || *index < 1 || *index > 75)
            return std::nullopt;
        return Value(*index * 1234.5);
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    std::int16_t yil = 3;
    double kalanMiktar = 6;
    Evaluator ev;
    ev.bindings().bindVariable("Yil", yil);
    ev.bindings().bindVariable("KalanMiktar", kalanMiktar);
    ev.bindings().bindValue("ILKDEGER", Value(-0.5));
    ev.setFieldResolver(field);
    ev.setClock([] { return std::chrono::system_clock::time_point(std::chrono::hours(500000)); });
    const std::string result = ev.evaluate(input);

    // The result feeds formulas again, as the report builder does with column values.
    korvelan::evaluator::Bindings columns;
    columns.bindValue("v1", Value(result));
    ev.evaluate("v1&v1", columns);

    for (const double v : {0.0, -1234567.891, 1e300, 74514.0, 5221525.0})
        korvelan::evaluator::formatPicture(v, input);
    korvelan::evaluator::formatPicture(input, input);
    if (const auto p = korvelan::evaluator::parsePicture(input)) {
        korvelan::evaluator::deformatPicture(input, *p);
        korvelan::evaluator::deformatPicture(korvelan::evaluator::formatPicture(-98.765, *p), *p);
    }
    return 0;
}
