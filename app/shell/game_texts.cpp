#include "app/shell/game_texts.h"

namespace strikeout {

std::string programTitle(const Game& game) {
    return "Strikeout " + std::string(game.name) + "杀号公式";
}

std::string ballPageTitle(const Game& game, bool front) {
    return std::string(front ? game.words.red : game.words.blue) + "计算";
}

std::string ballPageTip(const Game& game, bool front) {
    return "搜索公式，计算下一期要杀的" + std::string(front ? game.words.red : game.words.blue);
}

std::string gameMenuText(const Game& game) {
    return std::string(game.name);
}

}  // namespace strikeout
