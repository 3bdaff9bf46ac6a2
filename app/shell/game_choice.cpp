#include "app/shell/game_choice.h"

namespace strikeout {
namespace {

// The setting holds the game's short word (ssq, dlt), as the command line's --game does.
const QString kGameKey = QStringLiteral("game");

}  // namespace

const Game& rememberedGame(const QSettings& settings) {
    const Game* game = gameOfWord(settings.value(kGameKey).toString().toStdString());
    return game ? *game : kShuangseqiu;
}

void rememberGame(QSettings& settings, const Game& game) {
    settings.setValue(
        kGameKey, QString::fromUtf8(game.word.data(), static_cast<qsizetype>(game.word.size())));
    settings.sync();
}

}  // namespace strikeout
