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

void addThreadsOption(CLI::App* command, int& threads) {
    command->add_option("--threads", threads, "threads at work at once (0: one per core)")
        ->check(wholeNumberFrom(0, kMostThreads))
        ->capture_default_str();
}

void addKindOption(CLI::App* command, FormulaKind& kind) {
    command
        ->add_option_function<std::string>(
            "--kind", [&kind](const std::string& word) { kind = *kindOfWord(word); },
            "number (杀号, the default), tail (杀尾), pick (定胆), residue:K (路K: every number "
            "n with n mod K = the value's mod K) or block:W (段W: the run of W numbers the value "
            "names), K and W 2..11")
        ->check(CLI::Validator(
            [](std::string& word) -> std::string {
                return kindOfWord(word) ? std::string()
                                        : "'" + quotedInput(word) +
                                              "' 不是公式的种类：number（杀号）、tail（杀尾）、"
                                              "pick（定胆）、residue:K（路K）或 block:W（段W），"
                                              "K 和 W 为 2 到 11";
            },
            "number|tail|pick|residue:K|block:W"));
}

void addRedFilterOption(CLI::App* command, std::vector<std::string>& texts) {
    command
        ->add_option("--filter", texts,
                     "keep the reds whose statistic is in LO-HI: 和值 跨度 AC 质数个数 奇数个数 "
                     "大号个数 尾和 连号个数 一区 二区 三区 (repeatable)")
        ->type_name("NAME=LO-HI")
        ->allow_extra_args(false);
}

Result<std::vector<RedFilter>> redFilters(const std::vector<std::string>& texts) {
    std::vector<RedFilter> filters;
    for (const std::string& text : texts) {
        auto filter = parseRedFilter(text);
        if (!filter) {
            return Error{"--filter：" + filter.error()};
        }
        filters.push_back(*filter);
    }
    return filters;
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

namespace {

// "'20260' 不是 7 位期号"; empty for `digits` digits.
std::string issueDigitsFault(const std::string& value, int digits) {
    bool fits = value.size() == static_cast<std::size_t>(digits);
    for (char c : value) {
        fits = fits && c >= '0' && c <= '9';
    }
    return fits ? std::string()
                : "'" + quotedInput(value) + "' 不是 " + std::to_string(digits) + " 位期号";
}

}  // namespace

CLI::Validator issueOfSomeGame() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            std::string fault;
            for (const Game* game : kGames) {
                fault = issueDigitsFault(value, game->issueDigits);
                if (fault.empty()) {
                    return fault;
                }
            }
            return issueDigitsFault(value, kShuangseqiu.issueDigits);
        },
        "ISSUE");
}

bool issueFitsGame(const Game& game, const std::string& issue) {
    const std::string fault = issueDigitsFault(issue, game.issueDigits);
    if (!fault.empty()) {
        std::cerr << "--issue: " << fault << "\nRun with --help for more information.\n";
    }
    return fault.empty();
}

void takeFormulaWords(CLI::App* command) {
    // A positional list would read "[a,b]" as two values; the words left over are taken as
    // they stand instead.
    command->allow_extras();
}

std::vector<std::string> formulaWords(const CLI::App& command,
                                      const std::vector<std::string>& afterOptionsEnd) {
    std::vector<std::string> formulas = command.remaining();
    const std::size_t beforeEnd = formulas.size();
    formulas.insert(formulas.end(), afterOptionsEnd.begin(), afterOptionsEnd.end());
    if (formulas.empty()) {
        throw CLI::RequiredError("FORMULA");
    }
    for (std::size_t k = 0; k < beforeEnd; ++k) {
        const std::string& word = formulas[k];
        const bool optionLike =
            word.size() > 2 && word.compare(0, 2, "--") == 0 &&
            ((word[2] >= 'a' && word[2] <= 'z') || (word[2] >= 'A' && word[2] <= 'Z'));
        if (optionLike) {
            throw CLI::ExtrasError({word});
        }
    }
    return formulas;
}

std::vector<std::string> splitAtOptionsEnd(const CLI::App& app, std::vector<std::string> args,
                                           std::vector<std::string>& afterOptionsEnd) {
    afterOptionsEnd.clear();
    // The subcommand is the first word that is neither an option nor the value of --db.
    std::size_t k = 0;
    while (k < args.size() && !args[k].empty() && args[k].front() == '-' && args[k] != "--") {
        k += args[k] == "--db" ? 2 : 1;
    }
    if (k >= args.size() || args[k] == "--") {
        return args;
    }
    const CLI::App* command = nullptr;
    for (const CLI::App* candidate : app.get_subcommands({})) {
        if (candidate->check_name(args[k])) {
            command = candidate;
        }
    }
    if (command == nullptr || !command->get_allow_extras()) {
        return args;
    }
    for (std::size_t end = k + 1; end < args.size(); ++end) {
        if (args[end] == "--") {
            afterOptionsEnd.assign(args.begin() + static_cast<std::ptrdiff_t>(end) + 1, args.end());
            args.resize(end);
            break;
        }
    }
    return args;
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
