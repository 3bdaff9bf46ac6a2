#include "cli/option_checks.h"

#include <charconv>
#include <iostream>

#include "cli/cli_support.h"
#include "core/common/utf8_text.h"

namespace strikeout::cli {

CLI::Validator oneOfTexts(std::span<const std::string_view> texts) {
    std::string list;
    for (std::string_view text : texts) {
        list += (list.empty() ? "" : "、") + std::string(text);
    }
    return CLI::Validator(
        [texts, list](std::string& value) -> std::string {
            for (std::string_view text : texts) {
                if (value == text) {
                    return {};
                }
            }
            return "'" + quotedInput(value) + "' 不是 " + list + " 之一";
        },
        "{" + list + "}");
}

CLI::Validator wholeNumberFrom(long long least, long long most) {
    const std::string range = std::to_string(least) + " 到 " + std::to_string(most);
    return CLI::Validator(
        [least, most, range](std::string& value) -> std::string {
            long long number = 0;
            const char* end = value.data() + value.size();
            const auto [stop, error] = std::from_chars(value.data(), end, number);
            if (value.empty() || error != std::errc() || stop != end || number < least ||
                number > most) {
                return "'" + quotedInput(value) + "' 不是 " + range + " 的整数";
            }
            return {};
        },
        "INT:" + range);
}

CLI::Validator issueNumber() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            bool digits = value.size() == 7;
            for (char c : value) {
                digits = digits && c >= '0' && c <= '9';
            }
            return digits ? std::string() : "'" + quotedInput(value) + "' 不是 7 位期号";
        },
        "ISSUE");
}

void takeFormulaWords(CLI::App* command) {
    // A positional list would read "[a,b]" as two values; the words left over are taken as
    // they stand instead.
    command->allow_extras();
}

std::vector<std::string> formulaWords(const CLI::App& command) {
    std::vector<std::string> formulas = command.remaining();
    if (formulas.empty()) {
        throw CLI::RequiredError("FORMULA");
    }
    for (const std::string& word : formulas) {
        const bool optionLike =
            word.size() > 2 && word.compare(0, 2, "--") == 0 &&
            ((word[2] >= 'a' && word[2] <= 'z') || (word[2] >= 'A' && word[2] <= 'Z'));
        if (optionLike) {
            throw CLI::ExtrasError({word});
        }
    }
    return formulas;
}

// When no subcommand was recognised, the first word left over names an unknown one; prints
// why and returns true.
bool reportUnknownSubcommand(CLI::App& app) {
    if (!app.get_subcommands().empty()) {
        return false;
    }
    for (const std::string& word : app.remaining()) {
        if (!word.empty() && word.front() != '-') {
            std::string known;
            for (const CLI::App* command : app.get_subcommands({})) {
                known += (known.empty() ? "" : "、") + command->get_name();
            }
            std::cerr << "strikeout-cli: 没有子命令 '" << quotedInput(word) << "'（可用：" << known
                      << "）\n"
                      << kSeeHelp << '\n';
            return true;
        }
    }
    return false;
}

int issueNotInHistory(std::string_view issue, const DrawHistory& history) {
    std::cerr << "strikeout-cli: --issue：" << issue << " 不是开奖记录中的一期";
    if (history.size() > 0) {
        std::cerr << "（" << history.issue(history.size() - 1) << " 到 " << history.issue(0)
                  << "）";
    }
    std::cerr << '\n' << kSeeHelp << '\n';
    return kUsageError;
}

}  // namespace strikeout::cli
