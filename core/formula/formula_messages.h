#pragma once
// What the player is told when a formula cannot be read or cannot be worked out. Written once
// here so the desktop program and the command line say the same words.

namespace strikeout::formula_messages {

// Reading the formula.
inline constexpr const char* kEmpty = "公式是空的";
inline constexpr const char* kUnknownCharacter = "不认识的字符“%s”";
// Followed by the functions of operation_list.h, each name once, in its order, separated by
// blanks ("abs int fix … max min").
inline constexpr const char* kUnknownName =
    "不认识的名称“%s”，可用的名称是 红1 到 红6、蓝、期号、出1 到 "
    "出6、日、月、年、星期、和值、跨度、"
    "AC、质数个数、奇数个数、大号个数、尾和、连号个数（名称后写 [k] 取 k 期之前的值，k 为 0 到 "
    "99），可用的函数是 ";
inline constexpr const char* kBadNumber = "数字“%s”写得不对";
inline constexpr const char* kMissingOperand = "这里缺少一个数、名称或括号";
inline constexpr const char* kMissingCloseParen = "缺少右括号“)”";
inline constexpr const char* kMissingOpenParen = "函数 %s 后面缺少左括号“(”";
inline constexpr const char* kUnexpected = "多出了“%s”";
inline constexpr const char* kArgumentCount = "函数 %s 需要 %s 个参数";
inline constexpr const char* kArgumentCountAtLeast = "函数 %s 需要至少 %s 个参数";
inline constexpr const char* kBadLag = "“[%s]”不对：名称后的方括号里写 0 到 99 的整数期数";
inline constexpr const char* kTooDeep = "公式里的括号或正负号套得太深";
inline constexpr const char* kTooLong = "公式太长，无法计算";
inline constexpr const char* kMissingCloseBracket = "缺少右方括号“]”";
// "第 N 个字符处：" + one of the texts above.
inline constexpr const char* kAtPosition = "第 %d 个字符处：%s";

// Working it out on a draw.
inline constexpr const char* kDivisionByZero = "除数为零";
inline constexpr const char* kModByZero = "mod 的除数为零";
inline constexpr const char* kWholeTooLarge = "参加整除、mod 或逻辑运算的数太大";
inline constexpr const char* kSqrNegative = "sqr 的参数是负数";
inline constexpr const char* kLogNotPositive = "log 的参数必须大于零";
inline constexpr const char* kPowerOfNegative = "负数不能作非整数次方";
inline constexpr const char* kRoundDigits = "round 的小数位数必须是 0 到 15";
inline constexpr const char* kNotFinite = "计算结果超出了数的范围";
inline constexpr const char* kDigitsTooLarge = "数字和、尾、头 的参数太大";
inline constexpr const char* kOutsideHistory = "要计算的期数超出了开奖记录";
// "期号 X：" + one of the texts above.
inline constexpr const char* kAtIssue = "期号 %s：%s";
// A value the draw lacks: "期号 X " + one of these, X being the draw that lacks it.
inline constexpr const char* kNoDrawnOrder = "没有出球顺序";
inline constexpr const char* kNoDate = "没有开奖日期";
inline constexpr const char* kMissingAtIssue = "期号 %s %s";
// After "期号 Y 没有出球顺序": a formula reading the drawn order of such a draw makes no call.
inline constexpr const char* kNoCallThere = "，公式在这一期不给出号码";
// The value 无 (no call), and why a draw makes none: "期号 X 公式得数为无" and "期号 X 的去年同期
// 不在开奖记录里", each followed by kNoCallThere.
inline constexpr const char* kNone = "公式得数为无";
inline constexpr const char* kNoLastYear = "的去年同期不在开奖记录里";

}  // namespace strikeout::formula_messages
