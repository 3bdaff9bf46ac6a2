#pragma once
// What is known about the smallest covering C(v,k,t) (every t-subset of v numbers inside one of
// the k-number tickets: k = 6 for 双色球, 5 for 大乐透's front): the Schönheim lower bound, and
// the best size on record where a public table gives one (held for k = 6 only). Neither is
// claimed for a lotto design (中m保t with m > t) nor for a wheel under filters.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace strikeout {

// L(v,k,t) = ceil(v/k · ceil((v-1)/(k-1) · … ceil((v-t+1)/(k-t+1)))); 1 <= t <= k <= v.
std::int64_t schonheimBound(int v, int k, int t);

// The fewest tickets a wheel 中m保t of v numbers on tickets of k can have: the Schönheim bound
// for a covering (m = t), and for a lotto design (m > t) the cases over those one ticket holds.
// 1 <= t <= m <= v, t <= k <= v.
std::int64_t fewestWheelTickets(int v, int k, int m, int t);

// The tickets of the coverings whose records are held.
inline constexpr int kRecordTicketSize = 6;

struct CoveringRecord {
    int v = 0;
    int t = 0;
    std::int64_t size = 0;  // the smallest C(v,6,t) known
    std::string_view source;
};

// Every record held, by v then t.
std::span<const CoveringRecord> coveringRecords();
// The record of C(v,k,t), when one is held (none for k other than kRecordTicketSize).
std::optional<std::int64_t> coveringRecord(int v, int t, int k = kRecordTicketSize);

}  // namespace strikeout
