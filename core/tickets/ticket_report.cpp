#include "core/tickets/ticket_report.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "core/common/json_text.h"
#include "core/common/number_text.h"
#include "core/tickets/number_pool.h"

namespace strikeout {
namespace {

std::string jsonNumbers(std::span<const int> numbers) {
    std::string json = "[";
    for (int n : numbers) {
        if (json.size() > 1) {
            json += ", ";
        }
        json += std::to_string(n);
    }
    return json + "]";
}

// The reds of a ticket of the game: the first redsDrawn places of `reds`.
std::span<const int> drawnReds(const std::array<int, kMostRedsDrawn>& reds, const Game& game) {
    return std::span<const int>(reds).first(static_cast<std::size_t>(game.redsDrawn));
}

// "01 05 12 18 25" (numbersText).
std::string redsText(std::span<const int> reds) {
    return numbersText(std::vector<int>(reds.begin(), reds.end()));
}

std::string jsonOptional(const std::optional<std::int64_t>& value) {
    return value ? integerText(*value) : "null";
}

std::string sharesJson(const Share& ofAll, const Share& ofDraws) {
    return "\"share_of_all\": " + realText(ofAll.fraction()) +
           ", \"share_of_draws\": " + realText(ofDraws.fraction());
}

// "（下界 50，记录 50）" for a covering; empty otherwise.
std::string boundsText(const Wheel& wheel) {
    if (!wheel.lowerBound) {
        return {};
    }
    std::string text = "（下界 " + integerText(*wheel.lowerBound);
    if (wheel.record) {
        text += "，记录 " + integerText(*wheel.record);
    }
    return text + "）";
}

std::string sourceText(const Wheel& wheel) {
    return "来源：" + wheel.source + (wheel.stopped ? "（搜索已停止，这是停止前最小的一个）" : "");
}

std::string wheelFieldsJson(const Wheel& wheel) {
    return "\"guarantee\": " + jsonString(guaranteeText(wheel.task.guarantee)) +
           ", \"size\": " + std::to_string(wheel.tickets.size()) +
           ", \"lower_bound\": " + jsonOptional(wheel.lowerBound) +
           ", \"record\": " + jsonOptional(wheel.record) +
           ", \"verified\": " + (wheel.check.holds ? "true" : "false");
}

}  // namespace

void writeWheelJson(std::ostream& out, const Wheel& wheel) {
    out << "{\"numbers\": " << jsonNumbers(wheel.task.numbers) << ", ";
    if (wheel.task.bankers != 0) {
        out << "\"bankers\": " << jsonNumbers(numbersOf(wheel.task.bankers)) << ", ";
    }
    out << wheelFieldsJson(wheel) << ", \"tickets\": [";
    for (std::size_t i = 0; i < wheel.tickets.size(); ++i) {
        out << (i == 0 ? "" : ", ") << jsonNumbers(drawnReds(wheel.tickets[i], *wheel.task.game));
    }
    out << "]}\n";
}

void writeWheelLines(std::ostream& out, const Wheel& wheel) {
    out << guaranteeName(wheel.task.guarantee) << ' ' << wheel.task.v() << " 个号码 "
        << wheel.tickets.size() << " 注" << boundsText(wheel) << '\n'
        << wheelStatement(wheel) << '\n'
        << checkText(wheel.check) << "；" << sourceText(wheel) << '\n';
    for (const auto& ticket : wheel.tickets) {
        out << redsText(drawnReds(ticket, *wheel.task.game)) << '\n';
    }
}

void writeTicketsJson(std::ostream& out, const TicketsReport& report) {
    const FilterTruth& truth = report.truth;
    out << "{\"kept\": " << report.plan.count() << ", \"cost\": " << report.plan.cost()
        << ", \"filters\": [";
    for (std::size_t i = 0; i < truth.filters.size(); ++i) {
        const FilterShare& f = truth.filters[i];
        out << (i == 0 ? "" : ", ") << "{\"filter\": " << jsonString(redFilterText(f.filter))
            << ", " << sharesJson(f.ofAll, f.ofDraws) << "}";
    }
    out << "], \"together\": {" << sharesJson(truth.togetherOfAll, truth.togetherOfDraws)
        << "}, \"verdict\": " << jsonString(truth.verdictLine);
    if (report.wheel) {
        out << ", \"wheel\": {" << wheelFieldsJson(*report.wheel)
            << ", \"statement\": " << jsonString(wheelStatement(*report.wheel))
            << ", \"cases\": " << report.wheel->check.cases << "}";
    }
    if (report.listTickets) {
        out << ", \"tickets\": [";
        bool first = true;
        const Game& game = *report.plan.game;
        const auto choices = report.plan.blueChoices();
        for (NumberSet reds : report.plan.redSets) {
            const auto six = sixOf(reds);
            std::string red;
            for (int n : drawnReds(six, game)) {
                red += red.empty() ? "[" : ", ";
                red += std::to_string(n);
            }
            if (report.plan.blues.empty()) {
                out << (first ? "" : ", ") << red << "]";
                first = false;
            }
            for (const auto& [blue, blue2] : choices) {
                out << (first ? "" : ", ") << red << ", " << blue;
                if (blue2 != 0) {
                    out << ", " << blue2;
                }
                out << "]";
                first = false;
            }
        }
        out << "]";
    }
    out << "}\n";
}

void writeTicketsLines(std::ostream& out, const TicketsReport& report) {
    for (const FilterShare& f : report.truth.filters) {
        out << redFilterText(f.filter) << "：组合 " << percentText(f.ofAll.fraction())
            << "，历史开奖 " << percentText(f.ofDraws.fraction()) << '\n';
    }
    out << report.truth.verdictLine << '\n';
    if (report.wheel) {
        out << wheelStatement(*report.wheel) << '\n'
            << checkText(report.wheel->check) << "；" << sourceText(*report.wheel) << '\n';
    }
    out << "共 " << report.plan.count() << " 注，" << report.plan.cost() << " 元\n";
    if (!report.listTickets) {
        return;
    }
    const auto choices = report.plan.blueChoices();
    for (NumberSet reds : report.plan.redSets) {
        const auto six = sixOf(reds);
        if (report.plan.blues.empty()) {
            out << redsText(drawnReds(six, *report.plan.game)) << '\n';
        }
        for (const auto& [blue, blue2] : choices) {
            out << ticketLine(Ticket{six, blue, blue2}, TicketForm::Plus) << '\n';
        }
    }
}

}  // namespace strikeout
