#pragma once
// The results sources the update can read, their addresses and how each is read: one request
// for the 17500 file, pages of JSON for zhcw and the welfare-lottery site, an issue range for
// 500.com and the numbered list pages as the last fallback.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/cancellation.h"
#include "core/common/game_rules.h"
#include "core/draws/http_get.h"
#include "core/draws/source_draw.h"
#include "core/draws/web_update_labels.h"

namespace strikeout {

enum class SourceId { File17500, Zhcw, Cwl, Com500, Pages, Sporttery };

// The order the update tries 双色球's sources in.
inline constexpr std::array kAllSources{SourceId::File17500, SourceId::Zhcw, SourceId::Cwl,
                                        SourceId::Com500, SourceId::Pages};
// 大乐透's: the sports-lottery site's draw list.
inline constexpr std::array kDaletouSources{SourceId::Sporttery};

// The sources of the game, in the order the update tries them.
std::vector<SourceId> sourcesOf(const Game& game);
// Whether the source gives the game's draws.
bool sourceOfGame(SourceId source, const Game& game);

// The short name a source goes by: in labels, on the command line and in the stored draws.
std::string_view sourceName(SourceId source);
std::optional<SourceId> sourceNamed(std::string_view name);

// The address with its scheme, host and port replaced by `site` ("http://127.0.0.1:8080");
// the path and query stay. An empty site leaves the address as it is.
std::string withSite(std::string_view address, std::string_view site);

struct SourceReadOptions {
    std::string site;    // replaces scheme, host and port of every address when not empty
    int maxPages = 200;  // the most pages of a paged source
    HttpLimits http;
    const CancelFlag* cancel = nullptr;
    // After each page: how many draws were read so far.
    std::function<void(int drawsRead)> progress;
    // Every draw of each list page read, stored or not (the list pages only).
    std::function<void(const std::vector<PageDraw>& draws)> pageDraws;
};

struct SourceRead {
    SourceId source = SourceId::File17500;
    std::vector<SourceDraw> draws;  // newest first as far as the source lists them
    // Issues the answer gives as different draws; none of their draws is in `draws`.
    DrawConflicts conflicts;
    // Whether the draws reach back to the newest stored issue: without it, storing them would
    // leave the draws between missing.
    bool reachesStored = false;
    int unreadable = 0;   // records that were no draw
    std::string failure;  // why the source gave no draw; empty when it gave some
    UpdateEnd end = UpdateEnd::ReachedNewest;
    int pagesRead = 0;
};

// Reads the source down to `newestIssue` (the newest stored issue; empty reads all the source
// offers, within the page limit). An answer that is cut short or cannot be decoded is a failure
// and gives no draws: storing what it held would leave a gap. A draw repeated alike is kept
// once; an issue given as two different draws is set apart in `conflicts`.
SourceRead readSource(SourceId source, const std::string& newestIssue,
                      const SourceReadOptions& options);

}  // namespace strikeout
