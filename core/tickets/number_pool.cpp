#include "core/tickets/number_pool.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/common/half_width.h"
#include "core/common/utf8_text.h"

namespace strikeout {
namespace {

// Full-width commas and blanks are read as plain ones before the separators are looked for.
constexpr std::string_view kSeparators[] = {",", "、", " ", "\t"};

// The length of the separator at text[pos], 0 when there is none.
std::size_t separatorAt(std::string_view text, std::size_t pos) {
    for (std::string_view separator : kSeparators) {
        if (text.substr(pos).starts_with(separator)) {
            return separator.size();
        }
    }
    return 0;
}

std::optional<int> smallNumber(std::string_view digits) {
    int value = 0;
    if (digits.empty() || digits.size() > 3) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::string twoDigits(int n) {
    std::string text = std::to_string(n);
    return text.size() < 2 ? "0" + text : text;
}

Error outOfRange(std::string_view word, int least, int most) {
    return Error{"号码 " + quotedInput(word) + " 不在 " + std::to_string(least) + "–" +
                 std::to_string(most) + " 之内"};
}

}  // namespace

Result<std::vector<int>> parseNumberList(std::string_view typed, int least, int most) {
    std::string plain;
    const std::string_view text = halfWidth(typed, plain);
    std::vector<int> numbers;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (const std::size_t skip = separatorAt(text, pos); skip != 0) {
            pos += skip;
            continue;
        }
        std::size_t end = pos;
        while (end < text.size() && separatorAt(text, end) == 0) {
            ++end;
        }
        const std::string_view word = text.substr(pos, end - pos);
        pos = end;
        const std::size_t dash = word.find('-', 1);
        const auto first = smallNumber(word.substr(0, dash));
        const auto last = dash == word.npos ? first : smallNumber(word.substr(dash + 1));
        if (!first || !last) {
            return Error{"不是号码：" + quotedInput(word)};
        }
        if (*first < least || *first > most || *last < least || *last > most || *last < *first) {
            return outOfRange(word, least, most);
        }
        for (int n = *first; n <= *last; ++n) {
            if (std::find(numbers.begin(), numbers.end(), n) != numbers.end()) {
                return Error{"号码 " + std::to_string(n) + " 给了两次"};
            }
            numbers.push_back(n);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

Result<NumberPool> makeNumberPool(std::vector<int> reds, std::vector<int> blues, const Game& game) {
    std::sort(reds.begin(), reds.end());
    std::sort(blues.begin(), blues.end());
    for (const auto* list : {&reds, &blues}) {
        if (std::adjacent_find(list->begin(), list->end()) != list->end()) {
            return Error{"号码 " + std::to_string(*std::adjacent_find(list->begin(), list->end())) +
                         " 给了两次"};
        }
    }
    for (int red : reds) {
        if (!game.isRed(red)) {
            return outOfRange(std::to_string(red), 1, game.reds);
        }
    }
    for (int blue : blues) {
        if (!game.isBlue(blue)) {
            return outOfRange(std::to_string(blue), 1, game.blues);
        }
    }
    if (static_cast<int>(reds.size()) < game.redsDrawn) {
        return Error{std::string(game.words.red) + "至少要 " + std::to_string(game.redsDrawn) +
                     " 个（现在 " + std::to_string(reds.size()) + " 个）"};
    }
    if (!blues.empty() && static_cast<int>(blues.size()) < game.bluesDrawn) {
        return Error{std::string(game.words.blue) + "至少要 " + std::to_string(game.bluesDrawn) +
                     " 个（现在 " + std::to_string(blues.size()) + " 个）"};
    }
    return NumberPool{std::move(reds), std::move(blues)};
}

std::string numbersText(const std::vector<int>& numbers) {
    std::string text;
    for (int n : numbers) {
        if (!text.empty()) {
            text += ' ';
        }
        text += twoDigits(n);
    }
    return text;
}

// A ball of the game's side is named as it is; a side named by its place ("前区") counts 号码.
std::string redNumbersWord(const Game& game) {
    const std::string_view word = game.words.red;
    return std::string(word) + (word.ends_with("球") ? "" : "号码");
}

std::string blueNumbersWord(const Game& game) {
    const std::string_view word = game.words.blue;
    return std::string(word) + (word.ends_with("球") ? "" : "号码");
}

std::string poolRedsHint(const Game& game) {
    constexpr int kExample[] = {1, 5, 12, 18, 25, 33};
    std::string example;
    for (int i = 0; i < game.redsDrawn && i < static_cast<int>(std::size(kExample)); ++i) {
        example += (example.empty() ? "" : ",") + std::to_string(kExample[i]);
    }
    return std::to_string(game.redsDrawn) + "–" + std::to_string(game.reds) + " 个" +
           redNumbersWord(game) + "，如 " + example;
}

std::string poolBluesHint(const Game& game) {
    return blueNumbersWord(game) + "，如 3,7";
}

}  // namespace strikeout
