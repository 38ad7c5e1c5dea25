// The accruals-exist test on an accrual record image.
#include "runtime/Accruals.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"

namespace korvelan::runtime {

// The table is a function-local static, built on the first call, so the returned reference stays
// valid afterwards.
const std::array<const store::FieldDef*, 12>& accrualTestArrays() {
    namespace tah = dictionary::tah;
    static const std::array<const store::FieldDef*, 12> arrays{
        &tah::YDOSABITKIYMETDEGERI,   &tah::YDOAMORTISMANDEGERI,     &tah::YDSSABITKIYMETDEGERI,
        &tah::YDSAMORTISMANDEGERI,    &tah::AMORTISMANFARKI,         &tah::ESKINETDEGER,
        &tah::YENINETDEGER,           &tah::DEGERLEMEFONU,           &tah::SABITKIYMETNETARTISI,
        &tah::BUYILAYRILANAMORTISMAN, &tah::BUYILBIRIKMISAMORTISMAN, &tah::KALANNETDEGER,
    };
    return arrays;
}

bool accrualsExist(const char* accrualRecord, int yearIndex) {
    // The bounds of this one array stand for all twelve, so any array added to the list must
    // accept the same indexes. A year outside them gives false, just like a year without amounts.
    if (!dictionary::validIndex(dictionary::tah::KALANNETDEGER, yearIndex)) {
        return false;
    }
    double sum = 0;
    for (const store::FieldDef* array : accrualTestArrays()) {
        sum += dictionary::getReal(accrualRecord, *array, yearIndex);
    }
    // With 250 in one array and 0 in the other eleven, the sum is 250 and the answer true.
    return sum != 0;
}

} // namespace korvelan::runtime
