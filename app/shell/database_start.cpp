/*
 * Opens the game's shared database and, when none exists yet, offers to build one from files
 * shipped with the program. starterFolder looks for a folder that holds both the history file and
 * the starter file. reportUnopenedDatabase asks the user, and on consent createDatabase builds and
 * opens the database as a job, then reports the counts on the status line and calls the caller's
 * continuation. openSharedDatabase takes services.game from the opened database, so the game
 * pointer follows the database once one opens.
 */
#include "app/shell/database_start.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include "core/backtest/starter_database.h"
#include "core/common/data_location.h"
#include "core/common/utf8_path.h"

namespace strikeout {
namespace {

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The job captures the database by reference and services by reference, so services must outlive
// the job; the path and the file list are copied into it.
void createDatabase(PageServices& services, const QString& folder, QObject* receiver,
                    std::function<void()> made) {
    services.messages.status(QStringLiteral("正在新建数据库，请稍候…"));
    Database& db = services.database;
    const std::string path = services.databasePath.toStdString();
    // The game's drawn order and prizes are taken when it has them and the folder holds them;
    // without them the draws have none.
    const auto ifThere = [&folder](std::string_view name) {
        if (name.empty()) {
            return std::string();
        }
        const QString path = QDir(folder).filePath(fromView(name));
        return QFileInfo::exists(path) ? path.toStdString() : std::string();
    };
    const Game& game = *services.game;
    const StarterFiles files{QDir(folder).filePath(fromView(game.historyFile)).toStdString(),
                             QDir(folder).filePath(fromView(game.starterFile)).toStdString(),
                             ifThere(game.drawnOrderFile),
                             ifThere(game.prizesFile),
                             &game,
                             ifThere(game.newerHistoryFile)};
    services.jobs.run<Result<StarterCounts>>(
        receiver,
        [&db, path, files]() -> Result<StarterCounts> {
            auto counts = createStarterDatabase(path, files);
            if (!counts) {
                return counts;
            }
            // If the build succeeds but opening fails, the open error is returned instead of the
            // counts.
            if (Status opened = db.open(path); !opened) {
                return Error{opened.error()};
            }
            return counts;
        },
        [&services, made = std::move(made)](Result<StarterCounts> counts) {
            if (!counts) {
                // The "please wait" status is cleared before the error is shown.
                services.messages.status(QString());
                services.messages.error(QStringLiteral("无法新建数据库：") +
                                        fromStd(counts.error()));
                return;
            }
            services.messages.status(QStringLiteral("已新建数据库 %1：%2 期开奖记录，%3 条公式")
                                         .arg(QDir::toNativeSeparators(services.databasePath))
                                         .arg(counts->draws)
                                         .arg(counts->formulas));
            // The continuation runs only after a successful build and open.
            if (made) {
                made();
            }
        });
}

}  // namespace

// The folders are tried in order: the environment variable, then the folder of a bundled history
// file, then the folder fixed at build time. The first one holding both files wins, and the result
// is empty when none does.
QString starterFolder(const Game& game) {
    auto holdsBoth = [&game](const QString& folder) {
        return QFileInfo::exists(QDir(folder).filePath(fromView(game.historyFile))) &&
               QFileInfo::exists(QDir(folder).filePath(fromView(game.starterFile)));
    };
    if (const QString chosen = qEnvironmentVariable("STRIKEOUT_DATA_DIR");
        !chosen.isEmpty() && holdsBoth(chosen)) {
        return QDir(chosen).absolutePath();
    }
    // The folder of the bundled history file is accepted only if it also holds the starter file.
    if (auto found = findBundledFile(programFolder(), game.historyFile)) {
        const QString folder = QString::fromStdString(utf8FromPath(found->parent_path()));
        if (holdsBoth(folder)) {
            return folder;
        }
    }
#ifdef STRIKEOUT_DATA_DIR
    if (holdsBoth(QStringLiteral(STRIKEOUT_DATA_DIR))) {
        return QStringLiteral(STRIKEOUT_DATA_DIR);
    }
#endif
    return {};
}

Status openSharedDatabase(PageServices& services) {
    Status opened = services.database.open(services.databasePath.toStdString());
    if (opened) {
        // The game pointer changes only on success; on failure it keeps its earlier value, which
        // reportUnopenedDatabase then reads.
        services.game = &services.database.game();
    }
    return opened;
}

void reportUnopenedDatabase(PageServices& services, const Status& opened, QObject* receiver,
                            std::function<void()> made) {
    if (opened) {
        return;
    }
    const QString folder = starterFolder(*services.game);
    // The offer is made only when the database file is absent and a starter folder was found. A
    // file that exists but will not open, or a missing set of bundled files, gets the plain error
    // notice instead.
    if (QFileInfo::exists(services.databasePath) || folder.isEmpty()) {
        services.messages.notice(QStringLiteral("数据库错误") + QStringLiteral("：") +
                                 fromStd(opened.error()));
        return;
    }
    // First start: there is no database yet, so one is offered, made from the bundled files.
    // The first game's question names no game, as it always has.
    const QString game = services.game == &kShuangseqiu
                             ? QString()
                             : fromView(services.game->name) + QStringLiteral("的");
    const QString question = QStringLiteral(
                                 "还没有%2数据库文件。\n\n要用随程序附带的开奖记录和入门公式新建"
                                 "一个吗？它将建在：\n%1")
                                 .arg(QDir::toNativeSeparators(services.databasePath), game);
    // If the receiver is destroyed before the user answers, the guarded pointer is null and no
    // build starts.
    QPointer<QObject> alive(receiver);
    services.messages.show(
        Message{question, MessageIcon::Information, MessageButtons::OkCancel},
        [&services, folder, alive, made = std::move(made)](bool accepted) mutable {
            if (accepted && alive) {
                createDatabase(services, folder, alive, std::move(made));
            }
        });
}

}  // namespace strikeout
