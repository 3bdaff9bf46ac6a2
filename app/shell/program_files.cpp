#include "app/shell/program_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>

#include "core/common/data_location.h"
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
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    const std::filesystem::path userDir =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
            .toStdString();
    return QFile::decodeName(databaseLocation(programDir, userDir, game.databaseFile).c_str());
}

}  // namespace strikeout
