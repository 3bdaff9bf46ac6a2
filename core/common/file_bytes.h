#pragma once
// Whole files as bytes: every file the program reads (ticket files, formula lists, draw and prize
// files, shards) is taken whole through readFileBytes, and every file it writes is given whole to
// writeFileBytes, before decoding and after encoding. Plain functions; any thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/result.h"

namespace strikeout {

// What a file is read as, and the most bytes such a file may hold: a bound on the memory a
// mistaken or hostile file can take.
struct InputFileKind {
    const char* name;        // "注单文件"
    std::uint64_t maxBytes;  // whole megabytes, as the refusal says them
};

// Every byte of the regular file at `path`. A file of any other type (a folder, a device, a named
// pipe: checked before anything is read, and a pipe is never waited on) and a file larger than the
// kind's bound are refused. Fails with a sentence naming the file: "无法读取文件 /x/y.txt：文件太大
// （注单文件至多 400 MB）".
Result<std::string> readFileBytes(const std::string& path, const InputFileKind& kind);

// Replaces the file at `path` (following a symbolic link to it) with `bytes`, whole or not at all:
// the bytes go to a new file beside it, flushed to the disk, which is then renamed over it, so
// that on any failure (a full disk, a read-only folder, …) the old file is as it was, byte for
// byte, and the new one is removed. A file that replaces an old one keeps its permissions (and its
// owner where the system allows). An existing target that is not a regular file, or that may not
// be written, is refused. Fails with a sentence naming the file:
// "无法写入文件 /x/y.txt：磁盘已满".
Status writeFileBytes(const std::string& path, std::string_view bytes);

}  // namespace strikeout
