#include "core/prediction/formula_list_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/common/gbk.h"

namespace strikeout {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kFieldEnd = '|';
constexpr std::string_view kExtension = ".txt";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

ListRow splitFields(std::string_view line) {
    ListRow fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t bar = line.find(kFieldEnd, start);
        if (bar == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            break;
        }
        fields.emplace_back(line.substr(start, bar - start));
        start = bar + 1;
    }
    return fields;
}

}  // namespace

std::string exportFileName(std::string_view chosenName) {
    std::string name(chosenName);
    bool hasExtension = name.size() >= kExtension.size();
    for (std::size_t i = 0; hasExtension && i < kExtension.size(); ++i) {
        hasExtension = asciiLower(name[name.size() - kExtension.size() + i]) == kExtension[i];
    }
    if (!hasExtension) {
        name += kExtension;
    }
    return name;
}

std::string formulaListText(const std::vector<ListRow>& rows) {
    std::string text;
    for (const ListRow& row : rows) {
        for (const std::string& cell : row) {
            text += cell;
            text += kFieldEnd;
        }
        text += kLineEnd;
    }
    return text;
}

std::vector<ListRow> parseFormulaList(std::string_view text) {
    std::vector<ListRow> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(kLineEnd, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // An empty line has no first field to make a row of; the export never writes one.
        if (end > start) {
            rows.push_back(splitFields(text.substr(start, end - start)));
        }
        start = end + kLineEnd.size();
    }
    return rows;
}

Status writeFormulaListFile(const std::string& path, const std::vector<ListRow>& rows) {
    auto bytes = utf8ToGbk(formulaListText(rows));
    if (!bytes) {
        return Error{bytes.error()};
    }
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return Error{std::strerror(errno)};
    }
    if (std::fwrite(bytes->data(), 1, bytes->size(), file.get()) != bytes->size()) {
        return Error{std::strerror(errno)};
    }
    if (std::fclose(file.release()) != 0) {
        return Error{std::strerror(errno)};
    }
    return success();
}

std::vector<ListRow> readFormulaListFile(const std::string& path) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return {};
    }
    std::string bytes;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.append(buffer, got);
    }
    if (std::ferror(file.get())) {
        return {};
    }
    // The text ends at the first NUL or end-of-file mark, as a text read of the file would.
    if (const auto end = bytes.find_first_of(std::string_view("\0\x1A", 2));
        end != std::string::npos) {
        bytes.resize(end);
    }
    auto text = gbkToUtf8(bytes);
    if (!text) {
        return {};
    }
    return parseFormulaList(*text);
}

}  // namespace strikeout
