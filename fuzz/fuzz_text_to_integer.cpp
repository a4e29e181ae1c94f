// Any bytes as an integer text: the solver and the reference grammar must
// agree on acceptance and value, and a refusal must quote the text exactly.
#include "fuzz/reference.h"
#include "numbers/errors.h"
#include "numbers/numtext.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <typeinfo>

using namespace gauss;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::optional<std::int32_t> expected = fuzzref::textToInteger(text);

    try {
        const std::int32_t value = TextToInteger(text);
        if (!expected) fuzzref::fail("TextToInteger accepted a text outside the grammar", text);
        if (value != *expected) fuzzref::fail("TextToInteger gave another value than the reference", text);
    } catch (const EConvertError &e) {
        if (typeid(e) != typeid(EConvertError)) fuzzref::fail("refusal of a class derived from EConvertError", text);
        if (expected) fuzzref::fail("TextToInteger refused a text of the grammar", text);
        if (e.message() != fuzzref::integerMessage(text)) fuzzref::fail("wrong refusal message", e.message());
    } catch (const std::exception &e) {
        fuzzref::fail("TextToInteger threw something other than EConvertError", e.what());
    }

    // The same bytes as a value: its decimal text is plain and reads back.
    std::int32_t value = 0;
    std::memcpy(&value, data, size < sizeof value ? size : sizeof value);
    const std::string written = IntegerToText(value);
    if (written != std::to_string(value)) fuzzref::fail("IntegerToText differs from the plain decimal text", written);
    if (TextToInteger(written) != value) fuzzref::fail("IntegerToText does not read back", written);
    return 0;
}
