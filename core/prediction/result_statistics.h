#pragma once
// The statistics of a result text ("5,12,5,"): how many results, which values occur how
// often, and the numbers that no result struck out. Lines end in "\r\n", as the text box of
// the page shows them.
//
// A result text may hold the calls of every kind of formula: a number kill ("5"), a tail kill
// ("尾3", which kills every ball of the colour ending in 3), a residue kill ("路3余2": every ball
// n with n mod 3 = 2), a block kill ("段5-8") and a pick ("胆12", a number that should come).
// The kills are counted ball by ball, a class kill as each of its balls; a pick is
// no kill, so the picks are counted on lines of their own after the kills and strike out nothing.

#include <string>
#include <string_view>
#include <vector>

#include "core/calls/call_rule.h"

namespace strikeout {

// The result text split at every ","; a "," at the very end yields no empty result.
std::vector<std::string> splitResults(std::string_view resultText);

// What the picks' lines begin with, after an empty line: "定胆共计：2（…）".
inline constexpr std::string_view kPicksHeader = "定胆共计：";
inline constexpr std::string_view kPicksNote =
    "（定胆是应当开出的号码，不是杀号，不计入上面的杀号）";

// The red or the blue statistics text of a result text. The kills: "本期计算共计：N" (red;
// blue "本期计算结果共计：N") counts the kill results, a tail kill once; then one line per count,
// "重复贰次：5,13," (blue "重复贰：..."), each ball or value on the line of how often it was
// killed, in the order it first appears, a tail kill standing for its balls there; then
// "余红球数：" (blue "余蓝球数：", in the game's words: 大乐透 "余前区数：", "余后区数：") and the
// numbers of the colour no kill struck out (numbersLeft), on the back page only where the game
// lists them (Game::backLeftInStatistics) and some kill names numbers (a class 单 双 大 小 names
// none). When there are picks, an empty line,
// kPicksHeader, their number and kPicksNote, and their numbers (or classes) by count on lines
// of the same form.
// A tail, residue or block kill counts as each ball of the game's colour it names.
std::string statisticsText(Ball ball, std::string_view resultText, const Game& game = kShuangseqiu);

}  // namespace strikeout
