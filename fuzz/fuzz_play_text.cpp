// The play reader on any bytes, for both games: it either names the line it cannot read, or gives
// plays whose numbers are in range, whose bankers are not among their drags, which read back
// unchanged from the line written for them, and whose tickets, counted from a draw's numbers,
// are those listed one by one.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/common/game_rules.h"
#include "core/prizes/play_check.h"
#include "core/tickets/play_text.h"

namespace {

using namespace strikeout;

// Bits of numbers outside 1..most.
NumberSet outside(int most) {
    return ~((bitOf(most + 1) - 1) & ~bitOf(0));
}

bool wellFormed(const Play& play, const Game& game) {
    const PlaySide& front = play.front;
    const PlaySide& back = play.back;
    const bool banked = front.bankers != 0 || back.bankers != 0;
    return ((front.bankers | front.drags) & outside(game.reds)) == 0 &&
           ((back.bankers | back.drags) & outside(game.blues)) == 0 &&
           (front.bankers & front.drags) == 0 && (back.bankers & back.drags) == 0 &&
           front.picked() >= 1 && back.picked() >= 1 && play.tickets() >= 1 &&
           (play.form == PlayForm::Banker) == banked &&
           (play.form == PlayForm::Single) == (!banked && play.tickets() == 1);
}

// The play's tickets by matches against a draw, counted and listed, agree.
bool countedAsListed(const Play& play, const Game& game) {
    const NumberSet reds = setOf({1, 2, 3, 4, 5, 6}) & ~(game.redsDrawn == 5 ? bitOf(6) : 0);
    const NumberSet blues = game.bluesDrawn == 1 ? bitOf(1) : setOf({1, 2});
    const MatchCounts counted = playMatches(play, reds, blues);
    MatchCounts listed{};
    for (const Ticket& ticket : ticketsOf(play)) {
        const NumberSet front = setOf(ticket.reds) & ~bitOf(0);
        const NumberSet back = setOf({ticket.blue, ticket.blue2}) & ~bitOf(0);
        ++listed[static_cast<std::size_t>(countOf(front & reds))]
                [static_cast<std::size_t>(countOf(back & blues))];
    }
    return counted == listed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n') +
                                                std::count(bytes.begin(), bytes.end(), '\r') + 1);
    for (const Game* game : kGames) {
        const auto plays = parsePlayText(bytes, *game);
        if (!plays) {
            if (plays.error().rfind("第 ", 0) != 0) {
                std::abort();
            }
            continue;
        }
        if (plays->size() > lines) {
            std::abort();
        }
        for (const Play& play : *plays) {
            if (!wellFormed(play, *game)) {
                std::abort();
            }
            const auto again = parsePlayLine(playLine(play), *game);
            if (!again || !(*again == play)) {
                std::abort();
            }
            if (play.tickets() <= 500 && !countedAsListed(play, *game)) {
                std::abort();
            }
        }
    }
    return 0;
}
