#include "app/shell/program_files.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace strikeout;

// The desktop program keeps its database where strikeout-cli looks for it.
class ProgramFilesTest : public QObject {
    Q_OBJECT

private slots:
    void theDatabaseIsInTheUserDataFolderOfStrikeout() {
        QTemporaryDir xdg;
        QVERIFY(xdg.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(xdg.path()));
        nameProgram();
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                 xdg.path() + QStringLiteral("/strikeout"));
        if (QFile::exists(QCoreApplication::applicationDirPath() +
                          QStringLiteral("/Database1.db"))) {
            QSKIP("a portable Database1.db lies beside the test program");
        }
        QCOMPARE(databaseFilePath(), xdg.path() + QStringLiteral("/strikeout/Database1.db"));
    }

    // Each game keeps its own default file beside the first game's; the game chosen last is
    // kept in the per-user settings folder of strikeout.
    void eachGameHasItsOwnFileAndTheChoiceItsSettingsFile() {
        QTemporaryDir xdg;
        QVERIFY(xdg.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(xdg.path() + QStringLiteral("/data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(xdg.path() + QStringLiteral("/config")));
        nameProgram();
        QCOMPARE(settingsFilePath(),
                 xdg.path() + QStringLiteral("/config/strikeout/strikeout.ini"));
        if (QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Daletou.db"))) {
            QSKIP("a portable Daletou.db lies beside the test program");
        }
        QCOMPARE(databaseFilePath(kDaletou),
                 xdg.path() + QStringLiteral("/data/strikeout/Daletou.db"));
    }
};

QTEST_GUILESS_MAIN(ProgramFilesTest)
#include "program_files_test.moc"
