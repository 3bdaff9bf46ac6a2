#include "app/jobs/game_words.h"

#include <QComboBox>

namespace strikeout {
namespace {

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString gameWords(const QString& firstGameText, const Game& game) {
    QString text = firstGameText;
    text.replace(QStringLiteral("红球"), fromView(game.words.red));
    text.replace(QStringLiteral("蓝球"), fromView(game.words.blue));
    return text;
}

QString gameWords(std::string_view firstGameText, const Game& game) {
    return gameWords(fromView(firstGameText), game);
}

void followGame(QComboBox* box, const Game& game) {
    for (int i = 0; i < box->count(); ++i) {
        box->setItemText(i, gameWords(box->itemText(i), game));
    }
}

QString allBlues(const Game& game) {
    return QStringLiteral("1-%1").arg(game.blues);
}

}  // namespace strikeout
