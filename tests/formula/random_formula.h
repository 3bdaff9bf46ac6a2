#pragma once
// Random formulas of the language for the randomized comparisons with the per-draw reference.

#include <random>
#include <string>

namespace strikeout::testing {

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
            case 1:
                return std::string(kUnary[pick(12)]) + "(" + make(depth - 1) + ")";
            case 2:
                return "iif(" + make(depth - 1) + ", " + make(depth - 1) + ", " + make(depth - 1) +
                       ")";
            case 3:
                return "(not (" + make(depth - 1) + "))";
            default: {
                const char* op = kBinary[pick(15)];
                std::string right = make(depth - 1);
                if (std::string(op) == "^") {
                    right = std::to_string(pick(4));  // keep powers from overflowing every draw
                }
                return "(" + make(depth - 1) + op + right + ")";
            }
        }
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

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
                return "if(" + make(depth - 1) + ", " + make(depth - 1) + ", " + make(depth - 1) +
                       ")";
            case 1: {
                static const char* const kDigits[] = {"数字和", "尾", "头"};
                return std::string(kDigits[pick(3)]) + "(" + make(depth - 1) + ")";
            }
            case 2:
            case 3: {
                std::string call = pick(2) == 0 ? "max(" : "MIN(";
                const int arguments = 2 + pick(3);
                for (int i = 0; i < arguments; ++i) {
                    call += (i > 0 ? ", " : "") + make(depth - 1);
                }
                return call + ")";
            }
            default:
                return "(" + make(depth - 1) + (pick(2) == 0 ? "==" : "!=") + make(depth - 1) + ")";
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
            case 0:
                return std::string(kUnary[pick(6)]) + "(" + make(depth - 1) + ")";
            case 1:
                return "iif(" + make(depth - 1) + ", " + make(depth - 1) + ", " + make(depth - 1) +
                       ")";
            case 2:
                return std::string(pick(2) == 0 ? "max(" : "min(") + make(depth - 1) + ", " +
                       make(depth - 1) + ")";
            default:
                return "(" + make(depth - 1) + kBinary[pick(15)] + make(depth - 1) + ")";
        }
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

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
