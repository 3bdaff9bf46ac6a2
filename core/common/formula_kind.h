#pragma once
// What a formula's value calls: the kind of a formula. Every formula of the library has one.
//
// - 杀号 (number kill): the value folded into 1..33 (or 1..16) names a ball that should not come.
// - 杀尾 (tail kill): the last digit d of the value's whole part names every ball of the colour
//   that ends in d (red: 3 or 4 of 1..33; blue: 1 or 2 of 1..16); none of them should come.
// - 定胆 (pick): the folded number, as for a number kill, names a ball that should come.
// - 路k (residue kill, k = 2..11): the value's whole part v names every ball n of the colour with
//   n mod k = v mod k (路2 kills all odd or all even balls); none of them should come.
// - 段w (block kill, w = 2..11): the value's whole part folded into 1..ceil(N/w) (N the colour's
//   numbers) names the v-th run of w consecutive balls, (v-1)w+1 .. vw (the last run may be
//   shorter); none of them should come.
// A tail, residue or block kill names a class of balls; a call is right when no ball of it comes.

#include <array>
#include <iterator>
#include <optional>
#include <string_view>

namespace strikeout {

struct FormulaKind {
    enum class Type : unsigned char { Number, Tail, Pick, Residue, Block };

    Type type = Type::Number;
    int width = 0;  // k of 路k, w of 段w; 0 for the other kinds

    static const FormulaKind Number;
    static const FormulaKind Tail;
    static const FormulaKind Pick;
    static constexpr FormulaKind residue(int k) { return {Type::Residue, k}; }
    static constexpr FormulaKind block(int w) { return {Type::Block, w}; }

    // The kind as one whole number and back, for a list item's data: type + kCodeTypes * width.
    static constexpr int kCodeTypes = 16;
    constexpr int code() const { return static_cast<int>(type) + kCodeTypes * width; }
    static constexpr FormulaKind ofCode(int code) {
        return {static_cast<Type>(code % kCodeTypes), code / kCodeTypes};
    }

    bool operator==(const FormulaKind&) const = default;
};

inline constexpr FormulaKind FormulaKind::Number{FormulaKind::Type::Number, 0};
inline constexpr FormulaKind FormulaKind::Tail{FormulaKind::Type::Tail, 0};
inline constexpr FormulaKind FormulaKind::Pick{FormulaKind::Type::Pick, 0};

// The kinds without a width.
inline constexpr FormulaKind kAllFormulaKinds[] = {FormulaKind::Number, FormulaKind::Tail,
                                                   FormulaKind::Pick};

// The widths a residue or block kill may have: 2 (a 路2 is odd/even) to 11 (双色球's 三区), so
// that every class of every colour of either game holds at least one ball.
inline constexpr int kLeastClassWidth = 2;
inline constexpr int kMostClassWidth = 11;

// Every kind a page's kind list offers, in its order: 杀号, 杀尾, 定胆, 路2 .. 路11, 段2 .. 段11.
inline constexpr auto kChoosableKinds = [] {
    constexpr int kWidths = kMostClassWidth - kLeastClassWidth + 1;
    std::array<FormulaKind, 3 + 2 * kWidths> kinds{};
    std::size_t n = 0;
    for (const FormulaKind kind : kAllFormulaKinds) {
        kinds[n++] = kind;
    }
    for (int k = kLeastClassWidth; k <= kMostClassWidth; ++k) {
        kinds[n++] = FormulaKind::residue(k);
    }
    for (int w = kLeastClassWidth; w <= kMostClassWidth; ++w) {
        kinds[n++] = FormulaKind::block(w);
    }
    return kinds;
}();

// The message for a width outside them.
inline constexpr const char* kClassWidthRange = "路和段的宽度须是 2 到 11 的整数";

// A kind that names a class of balls: 杀尾, 路k, 段w.
constexpr bool namesClass(FormulaKind kind) {
    return kind.type == FormulaKind::Type::Tail || kind.type == FormulaKind::Type::Residue ||
           kind.type == FormulaKind::Type::Block;
}

// A kind that carries a width: 路k, 段w.
constexpr bool hasWidth(FormulaKind kind) {
    return kind.type == FormulaKind::Type::Residue || kind.type == FormulaKind::Type::Block;
}

namespace formula_kind_detail {

// The words and names of the kinds with a width, by width (2..11): written out once, so that a
// kind's word and name are views of text that lives as long as the program.
inline constexpr std::string_view kResidueWords[] = {
    "",          "",          "residue:2", "residue:3", "residue:4",  "residue:5",
    "residue:6", "residue:7", "residue:8", "residue:9", "residue:10", "residue:11"};
inline constexpr std::string_view kBlockWords[] = {"",        "",        "block:2",  "block:3",
                                                   "block:4", "block:5", "block:6",  "block:7",
                                                   "block:8", "block:9", "block:10", "block:11"};
inline constexpr std::string_view kResidueNames[] = {"",    "",    "路2", "路3", "路4",  "路5",
                                                     "路6", "路7", "路8", "路9", "路10", "路11"};
inline constexpr std::string_view kBlockNames[] = {"",    "",    "段2", "段3", "段4",  "段5",
                                                   "段6", "段7", "段8", "段9", "段10", "段11"};
static_assert(std::size(kResidueWords) == kMostClassWidth + 1);

}  // namespace formula_kind_detail

// The kind's word in the command line, the JSON and the database: "number", "tail", "pick",
// "residue:K", "block:W".
constexpr std::string_view kindWord(FormulaKind kind) {
    switch (kind.type) {
        case FormulaKind::Type::Tail:
            return "tail";
        case FormulaKind::Type::Pick:
            return "pick";
        case FormulaKind::Type::Residue:
            return formula_kind_detail::kResidueWords[kind.width];
        case FormulaKind::Type::Block:
            return formula_kind_detail::kBlockWords[kind.width];
        case FormulaKind::Type::Number:
            break;
    }
    return "number";
}

// The kind's name on the pages and in list files: "杀号", "杀尾", "定胆", "路K", "段W".
constexpr std::string_view kindName(FormulaKind kind) {
    switch (kind.type) {
        case FormulaKind::Type::Tail:
            return "杀尾";
        case FormulaKind::Type::Pick:
            return "定胆";
        case FormulaKind::Type::Residue:
            return formula_kind_detail::kResidueNames[kind.width];
        case FormulaKind::Type::Block:
            return formula_kind_detail::kBlockNames[kind.width];
        case FormulaKind::Type::Number:
            break;
    }
    return "杀号";
}

namespace formula_kind_detail {

// The width written after a prefix: digits only, within the widths allowed.
constexpr std::optional<int> widthAfter(std::string_view text, std::string_view prefix) {
    if (text.size() <= prefix.size() || text.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    const std::string_view digits = text.substr(prefix.size());
    int width = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9' || width > kMostClassWidth) {
            return std::nullopt;
        }
        width = width * 10 + (c - '0');
    }
    if (width < kLeastClassWidth || width > kMostClassWidth) {
        return std::nullopt;
    }
    return width;
}

}  // namespace formula_kind_detail

// The kind of a word or a name; none for any other text (a width outside 2..11 included).
constexpr std::optional<FormulaKind> kindOfWord(std::string_view word) {
    if (word == "number") {
        return FormulaKind::Number;
    }
    if (word == "tail") {
        return FormulaKind::Tail;
    }
    if (word == "pick") {
        return FormulaKind::Pick;
    }
    if (const auto k = formula_kind_detail::widthAfter(word, "residue:")) {
        return FormulaKind::residue(*k);
    }
    if (const auto w = formula_kind_detail::widthAfter(word, "block:")) {
        return FormulaKind::block(*w);
    }
    return std::nullopt;
}

constexpr std::optional<FormulaKind> kindOfName(std::string_view name) {
    if (name == "杀号") {
        return FormulaKind::Number;
    }
    if (name == "杀尾") {
        return FormulaKind::Tail;
    }
    if (name == "定胆") {
        return FormulaKind::Pick;
    }
    if (const auto k = formula_kind_detail::widthAfter(name, "路")) {
        return FormulaKind::residue(*k);
    }
    if (const auto w = formula_kind_detail::widthAfter(name, "段")) {
        return FormulaKind::block(*w);
    }
    return std::nullopt;
}

// A kill kind: its call names balls that should not come (a pick names one that should).
constexpr bool isKill(FormulaKind kind) {
    return kind != FormulaKind::Pick;
}

}  // namespace strikeout
