// The formula list-file reader on any bytes: it either names the line it cannot read or gives
// rows that the file text of the export reads back unchanged.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/prediction/formula_list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace strikeout;
    const auto rows =
        parseFormulaListBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!rows) {
        if (rows.error().rfind("第 ", 0) != 0) {
            std::abort();
        }
        return 0;
    }
    if (parseFormulaList(formulaListText(*rows)) != *rows) {
        std::abort();
    }
    return 0;
}
