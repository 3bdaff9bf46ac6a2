#include "app/shell/program_files.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStandardPaths>

#include "core/common/data_location.h"
#include "core/common/utf8_path.h"
#include "core/common/version.h"

namespace strikeout {

void nameProgram() {
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("strikeout"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(programVersion()));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.strikeout"));
}

QString settingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/strikeout.ini");
}

QString databaseFilePath(const Game& game) {
    const std::filesystem::path programDir =
        pathFromUtf8(QCoreApplication::applicationDirPath().toStdString());
#ifdef _WIN32
    // The folder the command line uses too: %APPDATA%\\Strikeout.
    const std::filesystem::path userDir = userDataFolder();
#else
    const std::filesystem::path userDir = pathFromUtf8(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
#endif
    return QString::fromStdString(
        utf8FromPath(databaseLocation(programDir, userDir, game.databaseFile)));
}

}  // namespace strikeout
