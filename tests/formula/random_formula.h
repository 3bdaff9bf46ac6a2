#pragma once
// Random formulas of the language for the randomized comparisons with the per-draw reference.
// The same seed gives the same formulas with every compiler and standard library: the engine's
// output is fixed by the standard (a distribution's is not), and every draw from it is a
// statement of its own (the order in which a call's arguments or the operands of + are worked
// out is not fixed).

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>

namespace strikeout::testing {

// A number in [0, n) from the engine's next output; the slight bias of the remainder does not
// matter here.
inline std::size_t below(std::mt19937& random, std::size_t n) {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(random()) % n);
}

class RandomFormula {
public:
    // withNewNames: also the drawn order, dates, draw statistics, earlier draws, if, 数字和, 尾,
    // 头, max, min, == and !=.
    explicit RandomFormula(unsigned seed, bool withNewNames = false)
        : random_(seed), withNewNames_(withNewNames) {}

    std::string make(int depth) {
        if (depth == 0 || pick(4) == 0) {
            return withNewNames_ && pick(2) == 0 ? newLeaf() : leaf();
        }
        if (withNewNames_ && pick(3) == 0) {
            return newOperation(depth);
        }
        static const char* const kBinary[] = {"+",  "-", "*", "/",  "\\", " mod ", "^",   "=",
                                              "<>", "<", ">", "<=", ">=", " and ", " or "};
        static const char* const kUnary[] = {"abs", "int", "fix", "sgn", "sqr", "exp",
                                             "log", "sin", "cos", "tan", "atn", "round"};
        switch (pick(6)) {
            case 0:
                return "-" + make(depth - 1);
            case 1: {
                const std::string name = kUnary[pick(12)];
                return name + "(" + make(depth - 1) + ")";
            }
            case 2:
                return call("iif(", 3, depth);
            case 3:
                return "(not (" + make(depth - 1) + "))";
            default: {
                const std::string op = kBinary[pick(15)];
                const std::string left = make(depth - 1);
                // Small powers keep the values from overflowing on every draw.
                const std::string right = op == "^" ? std::to_string(pick(4)) : make(depth - 1);
                return "(" + left + op + right + ")";
            }
        }
    }

private:
    int pick(int n) { return static_cast<int>(below(random_, static_cast<std::size_t>(n))); }

    // head + the arguments, made one after the other + ")".
    std::string call(std::string head, int arguments, int depth) {
        for (int i = 0; i < arguments; ++i) {
            head += (i > 0 ? ", " : "") + make(depth - 1);
        }
        return head + ")";
    }

    std::string leaf() {
        static const char* const kNames[] = {"红1", "红2", "红3", "红4",
                                             "红5", "红6", "蓝",  "期号"};
        static const char* const kNumbers[] = {"0",  "1",   "2",   "3",   "7",    "16",
                                               "33", "0.5", "2.5", "1E3", "0.001"};
        return pick(3) == 0 ? kNumbers[pick(11)] : kNames[pick(8)];
    }

    std::string newLeaf() {
        static const char* const kNames[] = {
            "出1",  "出2",      "出3",  "出4",  "出5",  "出6",      "日",       "月",
            "年",   "星期",     "和值", "跨度", "AC",   "质数个数", "奇数个数", "大号个数",
            "尾和", "连号个数", "红1",  "蓝",   "期号", "ac"};
        std::string name = kNames[pick(22)];
        switch (pick(4)) {
            case 0:
                return name;
            case 1:
                return name + "[" + std::to_string(pick(4)) + "]";
            case 2:
                return name + "[" + std::to_string(pick(100)) + "]";
            default:
                return name + "[1]";
        }
    }

    std::string newOperation(int depth) {
        switch (pick(6)) {
            case 0:
                return call("if(", 3, depth);
            case 1: {
                static const char* const kDigits[] = {"数字和", "尾", "头"};
                const std::string name = kDigits[pick(3)];
                return name + "(" + make(depth - 1) + ")";
            }
            case 2:
            case 3: {
                std::string head = pick(2) == 0 ? "max(" : "MIN(";
                const int arguments = 2 + pick(3);
                return call(std::move(head), arguments, depth);
            }
            default: {
                const std::string left = make(depth - 1);
                const char* op = pick(2) == 0 ? "==" : "!=";
                const std::string right = make(depth - 1);
                return "(" + left + op + right + ")";
            }
        }
    }

    std::mt19937 random_;
    bool withNewNames_ = false;
};

// Formulas mostly of steps that keep whole numbers whole (+ - * \ mod, abs, int, sgn, iif,
// comparisons, max and min) over whole leaves, with constants near the limits of 32 bits and of
// exact quotients, so that some stay on whole numbers and some just leave them.
class WholeFormula {
public:
    explicit WholeFormula(unsigned seed) : random_(seed) {}

    std::string make(int depth) {
        if (depth == 0 || pick(4) == 0) {
            return leaf();
        }
        static const char* const kBinary[] = {"+",  "-", "*", "\\", " mod ", "=",  "<>", "<",
                                              ">=", "+", "-", "*",  " mod ", "\\", "/"};
        static const char* const kUnary[] = {"abs", "int", "fix", "sgn", "round", "-"};
        switch (pick(6)) {
            case 0: {
                const std::string name = kUnary[pick(6)];
                return name + "(" + make(depth - 1) + ")";
            }
            case 1: {
                std::string call = "iif(";
                for (int i = 0; i < 3; ++i) {
                    call += (i > 0 ? ", " : "") + make(depth - 1);
                }
                return call + ")";
            }
            case 2: {
                const std::string head = pick(2) == 0 ? "max(" : "min(";
                const std::string left = make(depth - 1);
                const std::string right = make(depth - 1);
                return head + left + ", " + right + ")";
            }
            default: {
                const std::string left = make(depth - 1);
                const char* op = kBinary[pick(15)];
                const std::string right = make(depth - 1);
                return "(" + left + op + right + ")";
            }
        }
    }

private:
    int pick(int n) { return static_cast<int>(below(random_, static_cast<std::size_t>(n))); }

    std::string leaf() {
        static const char* const kNames[] = {"红1",    "红2",   "红3",    "红6",  "蓝",
                                             "期号",   "和值",  "出1",    "星期", "AC",
                                             "红1[1]", "蓝[2]", "期号[3]"};
        static const char* const kNumbers[] = {"0",       "1",          "2",          "3",
                                               "7",       "33",         "1000",       "8388607",
                                               "8388608", "2147483647", "2147483648", "0.5"};
        return pick(3) == 0 ? kNumbers[pick(12)] : kNames[pick(13)];
    }

    std::mt19937 random_;
};

}  // namespace strikeout::testing
