#pragma once
// The draw-record page's own writes: a draw entered by hand (added, or changing the stored draw of
// the same issue) and the delete of a draw. The message texts live here so the page and the CLI
// say the same words. Every value reaches the database as a bound parameter.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/common/result.h"
#include "core/db/database.h"
#include "core/db/draw.h"

namespace strikeout {

// How the reds of a draw typed by hand are stored as 红1..红6 (大乐透: 前1..前5).
enum class RedOrder {
    AsTyped,    // in the order typed
    Ascending,  // smallest first, as every draw read from a source; the order typed (or the one
                // of 出1..出6) is kept as the drawn order
};

// The texts of the page's boxes, as typed. Full-width forms read as plain ones ("２０２６０９７",
// "２０２６－０８－２０", "１２") and blanks around a text are passed over.
struct DrawEntry {
    std::string issue;
    std::string date;
    // The game's front boxes (双色球 six, 大乐透 five); the places after them are not read.
    std::array<std::string, 6> reds;
    std::string blue;
    // 出1..出6, the reds in the order drawn: all empty for the order the reds are typed in.
    std::array<std::string, 6> drawnOrder{};
    RedOrder redOrder = RedOrder::AsTyped;
    // The second back number of a game that draws two (大乐透's 后2); not read otherwise.
    std::string blue2{};
};

enum class EntryOutcome {
    Invalid,  // an empty box, a number box that is not a whole number, a date that is no date,
              // or a draw that cannot be a real one (see draw_check.h)
    Added,
    Changed,
    NotStored,  // the database rejected the statement (or there is none): the page says nothing
};

// The boxes are read by the game of `db` (its names, counts and ranges in every reason).
// What storing the boxes would do, without storing: Invalid with the reason (naming the wrong box:
// "红3 是 34，红球应为 1–33 号"), Added for a new issue, or Changed with the stored draw that
// would be replaced, so the user can be asked first. An error when a look-up fails.
struct EntryCheck {
    EntryOutcome outcome = EntryOutcome::Invalid;
    std::string why;
    Draw typed;
    std::optional<Draw> stored;
};
Result<EntryCheck> checkDrawEntry(Database& db, const DrawEntry& entry);

// " 03 05 12 30 20 08": each ball in two digits after a blank, as the draw's lines show them.
std::string ballsText(std::span<const int> balls);
std::string ballsText(const std::array<int, 6>& balls);

// The question asked before a stored draw is replaced, with the old and the new draw.
std::string overwriteQuestion(const Draw& stored, const Draw& typed,
                              const Game& game = kShuangseqiu);

// Whether the game's reds stand smallest first, as a source stores them.
bool redsAscending(const Draw& draw, const Game& game = kShuangseqiu);
// The question asked when the reds of `typed` (read AsTyped) do not stand smallest first: store
// them so (kStoreAscending, RedOrder::Ascending) or as typed (kStoreAsTyped), each answer
// showing what 红1..红6 and the drawn order then hold.
std::string redOrderQuestion(const Draw& typed, const Game& game = kShuangseqiu);
inline constexpr std::string_view kStoreAscending = "从小到大存入";
inline constexpr std::string_view kStoreAsTyped = "按输入顺序存入";

// Adds the draw, or changes the stored draw of the same issue. The issue is stored as the whole
// number it reads as ("02026001" is 2026001), written with all the
// digits of a game whose issues start with a two-digit year ("6001" is 大乐透's 06001); the date as
// YYYY-MM-DD; the reds as `redOrder` says; the two back numbers of a game that draws two (大乐透's
// 后1, 后2) smallest first, as every source stores them. The drawn order (出1..出6) is the one
// typed in its boxes, the same six numbers as the reds in any order, or, with those boxes empty,
// the order the reds are typed in. Only a possible draw is stored, and only when its date keeps the
// order of the stored draws around its issue: one impossible draw would corrupt every back-test
// after it. For a draw refused so (Invalid), `why` receives the reason (as checkDrawEntry gives it)
// when given. An error (the database's reason) when the database rejects the write; the outcome is
// then NotStored.
Result<EntryOutcome> addOrChangeDraw(Database& db, const DrawEntry& entry,
                                     std::string* why = nullptr);

// The message for an outcome; empty for NotStored.
std::string_view entryMessage(EntryOutcome outcome);
// The message for boxes refused with the reason `why`: the message for Invalid, and on the next
// line the reason (which box, what is wrong).
std::string invalidEntryMessage(std::string_view why);

// Deletes the draw of `issue` for good. Succeeds when the statement ran, even if no row had it.
Status deleteDraw(Database& db, const std::string& issue);

inline constexpr std::string_view kDeleteQuestion = "删除后只能手动添加,确定要删除吗?";
// The question asked before the draw of `issue` is deleted, naming it: its numbers when it is
// stored (`stored`), its issue alone otherwise.
std::string deleteQuestion(const std::string& issue, const std::optional<Draw>& stored,
                           const Game& game = kShuangseqiu);
inline constexpr std::string_view kDeletedMessage = "删除成功";

}  // namespace strikeout
