/*
 * Parses what the player typed, or a ticket file, into plays and writes each back with playLine,
 * so a play is kept as that text whatever form it was typed in. judgePlay parses a kept line again
 * and copies checkPlay's counts into a PlayJudged. A parse error passes through with the parser's
 * own message. Only an input that parses to no play at all gets a message written here.
 */
#include "core/ledger/ledger_play.h"

#include "core/prizes/play_check.h"
#include "core/tickets/play_text.h"

namespace strikeout {
namespace {

std::vector<std::string> linesOf(const std::vector<Play>& plays) {
    std::vector<std::string> lines;
    lines.reserve(plays.size());
    for (const Play& play : plays) {
        lines.push_back(playLine(play));
    }
    return lines;
}

}  // namespace

Result<std::string> playLineOf(std::string_view line, const Game& game) {
    auto play = parsePlayLine(line, game);
    if (!play) {
        return Error{play.error()};
    }
    return playLine(*play);
}

Result<std::vector<std::string>> playLinesOfText(std::string_view text, const Game& game) {
    auto plays = parsePlayText(text, game);
    if (!plays) {
        return Error{plays.error()};
    }
    // A text that parses but holds no play fails here, rather than returning an empty list that
    // would record nothing.
    if (plays->empty()) {
        return Error{"没有要记下的号码"};
    }
    return linesOf(*plays);
}

Result<std::vector<std::string>> playLinesOfFile(const std::string& path, const Game& game) {
    auto plays = readPlayFile(path, game);
    if (!plays) {
        return Error{plays.error()};
    }
    if (plays->empty()) {
        return Error{path + "：文件里没有一注"};
    }
    return linesOf(*plays);
}

Result<PlayJudged> judgePlay(const Game& game, const std::string& line, const Draw& draw,
                             const DrawPayout& payout, bool addOn) {
    auto play = parsePlayLine(line, game);
    if (!play) {
        return Error{play.error()};
    }
    const PlayCheck check = checkPlay(game, *play, draw, payout, addOn);
    PlayJudged judged;
    judged.play = *play;
    judged.tickets = check.tickets;
    // checkPlay counts grade g at index g - 1, while PlayJudged keeps it at wins[g] and leaves
    // wins[0] at zero. For example, grade 5 moves from check.wins[4] to judged.wins[5].
    for (int g = 1; g <= kMostPrizeGrades; ++g) {
        judged.wins[static_cast<std::size_t>(g)] = check.wins[static_cast<std::size_t>(g - 1)];
    }
    judged.won = check.won;
    judged.unknownAmounts = check.unknownAmounts;
    return judged;
}

}  // namespace strikeout
