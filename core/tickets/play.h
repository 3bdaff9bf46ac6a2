#pragma once
// A play: what a player buys on one line of a ticket. 单式 is one ticket. 复式 holds more front
// or back numbers than a ticket and stands for every ticket they contain: C(reds, 6)·C(blues, 1)
// of 双色球, C(fronts, 5)·C(backs, 2) of 大乐透. 胆拖 puts its bankers (胆) on every ticket and
// fills the rest from its drags (拖): C(drags, 6 − bankers)·blues of 双色球; 大乐透 may also bank
// one back number. Plain values; any thread.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/common/game_rules.h"
#include "core/tickets/red_set.h"
#include "core/tickets/ticket_file.h"

namespace strikeout {

enum class PlayForm {
    Single,    // 单式
    Multiple,  // 复式
    Banker,    // 胆拖
};

// "单式", "复式", "胆拖".
std::string_view playFormName(PlayForm form);

// One side of a play (the front or the back): numbers on every ticket, and numbers a ticket
// takes `picked` of. A side without bankers is all drags.
struct PlaySide {
    NumberSet bankers = 0;  // bit n for number n
    NumberSet drags = 0;
    int drawn = 0;  // the game's numbers of this side on a ticket

    int picked() const { return drawn - countOf(bankers); }
    // The ticket's choices on this side: C(drags, picked).
    std::int64_t choices() const { return binomial(countOf(drags), picked()); }
    bool operator==(const PlaySide&) const = default;
};

struct Play {
    PlayForm form = PlayForm::Single;
    PlaySide front;  // reds (双色球), 前区 (大乐透)
    PlaySide back;   // the blue (双色球), 后区 (大乐透)
    const Game* game = &kShuangseqiu;

    // The single tickets it stands for.
    std::int64_t tickets() const { return front.choices() * back.choices(); }
    // 元: the game's price a ticket, and its add-on price more each with 追加.
    std::int64_t cost(bool addOn = false) const {
        return tickets() * (game->ticketPrice + (addOn ? game->addOnPrice : 0));
    }
    bool operator==(const Play& other) const {
        return form == other.form && front == other.front && back == other.back &&
               *game == *other.game;
    }
};

// The play of one ticket.
Play singlePlay(const Ticket& ticket, const Game& game = kShuangseqiu);
// The ticket of a 单式 play.
Ticket ticketOf(const Play& play);
// Every ticket the play stands for, front choice by front choice, each with every back choice.
// Meant for small plays: a 复式 of 20 reds and 16 blues is 620,160 tickets.
std::vector<Ticket> ticketsOf(const Play& play);
// Every ticket the plays stand for, play by play.
std::int64_t ticketCount(const std::vector<Play>& plays);

}  // namespace strikeout
