/*
 * Small text helpers that the page cutter builds on. pageText returns its own string, while
 * splitText and leftBytes return views into the caller's text, so that text must outlive them.
 */
#include "core/draws/page_text.h"

#include <algorithm>

namespace strikeout {

std::string pageText(std::string_view body) {
    // With no zero byte, find gives npos, so min keeps the whole body.
    std::string_view text = body.substr(0, std::min(body.find('\0'), body.size()));
    std::string result;
    result.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(result),
                 [](char c) { return c != '"'; });
    return result;
}

std::vector<std::string_view> splitText(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    if (text.empty()) {
        return pieces;
    }
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // A trailing separator leaves nothing after it, so "a|b|" split at "|" gives "a" and "b" with
    // no final empty piece.
    if (start < text.size()) {
        pieces.push_back(text.substr(start));
    }
    return pieces;
}

bool containsText(std::string_view text, std::string_view needle) {
    return !text.empty() && text.find(needle) != std::string_view::npos;
}

std::string_view leftBytes(std::string_view text, std::size_t n) {
    return text.substr(0, n);
}

}  // namespace strikeout
