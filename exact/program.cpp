/*
 * Turns the record of the passes into what the check measures. The last back pass's texts and
 * separator are carried over as they stand, and resultCurrency, given the stamp of the system as
 * it is now, decides which provenance goes with them.
 */
#include "exact/program.h"

namespace gauss::exact {

ProgramResult programResult(const PassRecord &record, const SystemStamp &now) {
    ProgramResult result;
    const std::optional<BackRecord> &back = record.back();
    if (!back) {
        // With nothing printed, only a failed forward pass is told apart; otherwise the default
        // NoBackPass stands and printed stays empty.
        const std::optional<ForwardRecord> &forward = record.forward();
        if (forward && forward->end == PassEnd::Failed) result.provenance = Provenance::ForwardFailed;
        return result;
    }
    result.printed = back->printed;
    result.separator = back->separator;
    switch (resultCurrency(record, now)) {
    case Currency::Current: result.provenance = Provenance::Fresh; break;
    case Currency::NoPass: result.provenance = Provenance::NoBackPass; break;
    case Currency::NoForwardPass: result.provenance = Provenance::NoForwardPass; break;
    case Currency::ForwardWaiting: result.provenance = Provenance::ForwardUnfinished; break;
    case Currency::ForwardFailed: result.provenance = Provenance::ForwardFailed; break;
    case Currency::OtherSize:
        result.provenance = Provenance::OtherSize;
        // Relies on OtherSize being given only when the back record holds its forward pass.
        result.forwardN = back->forward->system.n;
        break;
    case Currency::BackFailed: result.provenance = Provenance::BackFailed; break;
    case Currency::SystemChanged: result.provenance = Provenance::MatrChanged; break;
    }
    return result;
}

} // namespace gauss::exact
