#include "core/ledger/ledger_head_copy.h"

#include <filesystem>
#include <sstream>

#include "core/common/file_bytes.h"
#include "core/common/file_failure.h"
#include "core/common/utf8_path.h"

namespace strikeout {
namespace {

constexpr const char* kFirstLine = "strikeout 我的投注记录头";
constexpr InputFileKind kHeadCopyFile{"我的投注记录头", std::uint64_t{1} << 20};

// "12 <digest>", the digest of no row written "-".
std::string headText(const LedgerHead& head) {
    return std::to_string(head.rows) + " " + (head.digest.empty() ? "-" : head.digest);
}

bool readHead(std::istringstream& line, LedgerHead& head) {
    std::string digest;
    std::string rest;
    if (!(line >> head.rows >> digest) || (line >> rest) || head.rows < 0) {
        return false;
    }
    head.digest = digest == "-" ? std::string() : digest;
    const bool hex = head.digest.find_first_not_of("0123456789abcdef") == std::string::npos;
    return hex && (head.rows == 0) == head.digest.empty() &&
           (head.digest.empty() || head.digest.size() == 64);
}

}  // namespace

bool operator==(const LedgerHead& a, const LedgerHead& b) {
    return a.rows == b.rows && a.digest == b.digest;
}

bool LedgerHeadCopy::vouchesFor(const LedgerHead& stored) const {
    return stored == head || (next && stored == *next);
}

std::string ledgerHeadCopyPath(const std::string& databasePath) {
    return databasePath + ".ledger-head";
}

Result<std::optional<LedgerHeadCopy>> readLedgerHeadCopy(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::symlink_status(pathFromUtf8(path), ec).type() ==
        std::filesystem::file_type::not_found) {
        return std::optional<LedgerHeadCopy>();
    }
    auto bytes = readFileBytes(path, kHeadCopyFile);
    if (!bytes) {
        return Error{bytes.error()};
    }
    std::istringstream text(*bytes);
    std::string line;
    LedgerHeadCopy copy;
    bool read = std::getline(text, line) && line == kFirstLine;
    bool headRead = false;
    while (read && std::getline(text, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "head" && !headRead) {
            read = readHead(words, copy.head);
            headRead = true;
        } else if (word == "next" && headRead && !copy.next) {
            read = readHead(words, copy.next.emplace());
        } else {
            read = false;
        }
    }
    if (!read || !headRead) {
        return Error{path + " 不是本程序写下的记录头"};
    }
    return std::optional(copy);
}

Status writeLedgerHeadCopy(const std::string& path, const LedgerHeadCopy& copy) {
    std::string text = std::string(kFirstLine) + "\nhead " + headText(copy.head) + "\n";
    if (copy.next) {
        text += "next " + headText(*copy.next) + "\n";
    }
    return writeFileBytes(path, text);
}

Status forgetLedgerHeadCopy(const std::string& databasePath) {
    const std::string path = ledgerHeadCopyPath(databasePath);
    std::error_code ec;
    std::filesystem::remove(pathFromUtf8(path), ec);
    if (ec) {
        return Error{fileWriteFailure(path, systemReason(ec))};
    }
    return success();
}

}  // namespace strikeout
