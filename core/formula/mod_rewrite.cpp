// The first step of reading a formula as the player typed it: full-width forms are plain ones
// and "%" stands for mod. Which texts take this step is said in typed_formula.h.

#include <string>
#include <string_view>

#include "core/common/half_width.h"
#include "core/formula/formula.h"
#include "core/formula/parser.h"
#include "core/formula/typed_formula.h"

namespace strikeout {
namespace {

constexpr std::string_view kMod = " mod ";

// The place of the character at `read` (1-based) of modRewrite(typed) in `typed`: each "%" is
// one character typed and five read. A place past the read text's end lies as far past the
// typed text's end.
int typedPosition(std::string_view typed, int read) {
    int readAt = 1;   // place in the text read
    int typedAt = 1;  // place in the typed text
    std::size_t at = 0;
    for (; at < typed.size(); ++typedAt) {
        const auto lead = static_cast<unsigned char>(typed[at]);
        const int width = typed[at] == '%' ? static_cast<int>(kMod.size()) : 1;
        if (read < readAt + width) {
            break;
        }
        readAt += width;
        at += lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    }
    if (at >= typed.size()) {
        typedAt += read - readAt;
    }
    return typedAt;
}

void appendModRewrite(std::string& out, std::string_view formula) {
    if (formula.find('%') == std::string_view::npos) {
        out += formula;  // most formulas: a plain copy
        return;
    }
    out.reserve(out.size() + formula.size() + 8);
    for (char c : formula) {
        if (c == '%') {
            out += kMod;
        } else {
            out += c;
        }
    }
}

}  // namespace

std::string modRewrite(std::string_view formula) {
    std::string rewritten;
    appendModRewrite(rewritten, formula);
    return rewritten;
}

std::string typedFormula(std::string_view typed) {
    std::string text;
    appendTypedFormula(text, typed);
    return text;
}

void appendTypedFormula(std::string& out, std::string_view typed) {
    std::string plain;
    appendModRewrite(out, halfWidth(typed, plain));
}

Result<TypedProgram> compileTypedFormula(std::string_view typed) {
    TypedProgram typedProgram{typedFormula(typed), nullptr};
    ReadError error;
    typedProgram.program = readProgram(typedProgram.text, error);
    if (!typedProgram.program) {
        // "％" is "%" typed in full width: one character typed, five read.
        return Error{readErrorMessageAt(error, typedPosition(halfWidth(typed), error.position))};
    }
    return typedProgram;
}

}  // namespace strikeout
