// The history reader on any bytes: what it accepts are draws with distinct issues, six different
// reds of 1 to 33 and a blue of 1 to 16; what it refuses it explains in a short message of
// printable text, whatever the input held.

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "core/common/utf8_text.h"
#include "core/db/history_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace strikeout;
    const auto draws = parseHistoryCsv(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!draws) {
        if (draws.error().empty() || draws.error().size() > 200 || !isValidUtf8(draws.error())) {
            std::abort();
        }
        for (char c : draws.error()) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                std::abort();
            }
        }
        return 0;
    }
    std::set<std::string> issues;
    for (const Draw& draw : *draws) {
        std::set<int> reds(draw.reds.begin(), draw.reds.end());
        if (!issues.insert(draw.issue).second || reds.size() != 6 || *reds.begin() < 1 ||
            *reds.rbegin() > 33 || draw.blue < 1 || draw.blue > 16 || !isIsoDate(draw.date)) {
            std::abort();
        }
    }
    return 0;
}
