#pragma once
// A mining shard as text: one JSON object that a shard run writes (on standard output or to a
// file) and a merge reads back exactly, reals with every digit they need. Its members are
// listed in docs/developers.md.

#include <string>
#include <string_view>

#include "core/common/file_bytes.h"
#include "core/common/result.h"
#include "core/mining/mining_shard.h"

namespace strikeout {

// A shard file as it is read: a bound on the memory a merge takes, far above any shard a run
// writes (the 8 shards of a run of 10,000,000 formulas hold 139 KB together).
inline constexpr InputFileKind kShardFile{"挖掘分片", std::uint64_t{256} << 20};

// The shard as one JSON object, a kept formula a line, ending in a newline.
std::string shardJson(const MiningShard& shard);

// The shard that shardJson wrote; an error naming what is wrong when `text` is not one.
Result<MiningShard> parseShard(std::string_view text);

}  // namespace strikeout
