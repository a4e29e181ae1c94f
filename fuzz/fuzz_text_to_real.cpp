// Any bytes as a real text. The first byte picks the decimal separator
// (bit 0: '.' or ',') and the caller's x87 control word (bits 1-2); the rest
// is the text. The solver must agree with the reference grammar, keep the
// caller's floating-point state, and give a value close to glibc's strtold.
#include "fuzz/reference.h"
#include "numbers/errors.h"
#include "numbers/fpmode.h"
#include "numbers/numtext.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <xmmintrin.h>

using namespace gauss;

namespace {

// The program's own mode first; the others differ in precision or rounding,
// which the conversion must not inherit. All keep every exception masked.
constexpr std::uint16_t kCallerWords[] = {kX87ControlWord, 0x027F, 0x0F7F, 0x007F};

// Exception flags, stack fault, error summary and stack top; the condition
// codes may change with any comparison and are not part of the contract.
constexpr std::uint16_t kStatusMask = 0x38FF;

struct Outcome {
    bool ok = false;
    long double value = 0;
    std::string message;
};

// Out of line, so that by the ABI the x87 stack is empty again when it returns.
__attribute__((noinline)) void convert(std::string_view text, Outcome &out) {
    try {
        out.value = TextToReal(text);
        out.ok = true;
    } catch (const EConvertError &e) {
        if (typeid(e) != typeid(EConvertError)) fuzzref::fail("refusal of a class derived from EConvertError", text);
        out.message = e.message();
    } catch (const std::exception &e) {
        fuzzref::fail("TextToReal threw something other than EConvertError", e.what());
    }
}

Outcome convertUnder(std::uint16_t callerWord, std::string_view text) {
    setX87ControlWord(callerWord);
    clearX87Flags();
    const std::uint16_t statusBefore = x87StatusWord();
    const unsigned mxcsrBefore = _mm_getcsr();

    Outcome out;
    convert(text, out);

    if (x87ControlWord() != callerWord) fuzzref::fail("TextToReal changed the caller's x87 control word", text);
    if ((x87StatusWord() & kStatusMask) != (statusBefore & kStatusMask))
        fuzzref::fail("TextToReal left the x87 status word changed", text);
    if ((_mm_getcsr() & 0xFFC0) != (mxcsrBefore & 0xFFC0)) fuzzref::fail("TextToReal changed the SSE mode", text);
    setX87ControlWord(kX87ControlWord);
    return out;
}

bool sameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

void checkValue(const fuzzref::RealText &t, long double value, std::string_view text) {
    if (std::isnan(value)) fuzzref::fail("TextToReal returned NaN", text);
    if (std::isinf(value)) fuzzref::fail("TextToReal returned an infinity", text);
    if (std::signbit(value) != t.negative) fuzzref::fail("TextToReal gave the wrong sign", text);
    if (t.significant.empty() || t.power <= fuzzref::kZeroPower) {
        if (value != 0) fuzzref::fail("TextToReal gave a non-zero value where the rules give zero", text);
        return;
    }

    const std::string plain = "0." + t.significant + "e" +
                              std::to_string(t.power + static_cast<long long>(t.significant.size()));
    long double reference = std::strtold(plain.c_str(), nullptr);
    if (std::isinf(reference)) return; // a borderline text that the conversion kept in range
    if (t.negative) reference = -reference;

    // Up to 19 digits and one exact factor: one rounding, the correctly rounded value.
    if (t.significant.size() <= 19 && t.power >= -27 && t.power <= 27) {
        if (!sameBits(value, reference)) fuzzref::fail("TextToReal is not correctly rounded for a short text", text);
        return;
    }

    // Each digit step and each scaling step may round once; subnormal results
    // also lose their last places.
    const long double relative = static_cast<long double>(t.significant.size() + 8) * 0x1p-63L;
    const long double absolute = 2 * 0x1p-16445L;
    if (std::fabs(value - reference) > relative * std::fabs(reference) + absolute)
        fuzzref::fail("TextToReal is far from the decimal value of the text", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const char separator = (data[0] & 1) ? ',' : '.';
    const std::uint16_t callerWord = kCallerWords[(data[0] >> 1) & 3];
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
    setDecimalSeparator(separator);

    const Outcome own = convertUnder(kX87ControlWord, text);
    if (callerWord != kX87ControlWord) {
        const Outcome other = convertUnder(callerWord, text);
        if (other.ok != own.ok || (own.ok && !sameBits(other.value, own.value)) || other.message != own.message)
            fuzzref::fail("TextToReal depends on the caller's control word", text);
    }

    const std::optional<fuzzref::RealText> parsed = fuzzref::parseRealText(text, separator);
    if (parsed) {
        // The step-by-step model of the digits and the scaling gives the very bits.
        const std::optional<long double> model = fuzzref::realValueModel(*parsed);
        if (model.has_value() != own.ok) fuzzref::fail("TextToReal and the step model disagree on the range", text);
        if (model && !sameBits(*model, own.value)) fuzzref::fail("TextToReal differs from the step model", text);
    }
    if (!own.ok) {
        if (own.message != fuzzref::realMessage(text)) fuzzref::fail("wrong refusal message", own.message);
        if (!parsed) return 0;
        const fuzzref::RealRange range = fuzzref::realRange(*parsed);
        if (range != fuzzref::RealRange::Overflows && range != fuzzref::RealRange::Borderline)
            fuzzref::fail("TextToReal refused a text of the grammar inside the extended range", text);
        return 0;
    }

    if (!parsed) fuzzref::fail("TextToReal accepted a text outside the grammar", text);
    if (fuzzref::realRange(*parsed) == fuzzref::RealRange::Overflows)
        fuzzref::fail("TextToReal accepted a text beyond the extended range", text);
    checkValue(*parsed, own.value, text);
    return 0;
}
