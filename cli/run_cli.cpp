#include "cli/run_cli.h"

#include <algorithm>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/full_width_options.h"
#include "cli/help_format.h"
#include "cli/option_checks.h"
#include "core/common/game_rules.h"
#include "core/common/version.h"

namespace strikeout::cli {

int runCli(int argc, char** argv) {
    CLI::App app{"Strikeout command line: draw history, formula back-tests and predictions"};
    app.require_subcommand(1);
    app.formatter(std::make_shared<HelpFormatter>());
    app.footer(
        "Exit codes: 0 success; 1 a user error (a formula rejected, an issue in doubt, a database "
        "that cannot be read); 2 bad usage (an option or value not allowed); 3 nothing was "
        "stored: writing to the database failed, a full disk say (verify-all, mine --add, update, "
        "import, add-draw, ledger add).");
    GlobalOptions options;
    const std::string dbHelp =
        "the database file (default: the game's file, Database1.db for 双色球 or Daletou.db for "
        "大乐透, beside the program when it is there, otherwise in "
#ifdef _WIN32
        "%APPDATA%\\Strikeout)";
#else
        "$XDG_DATA_HOME/strikeout)";
#endif
    const std::string gameHelp =
        "the game: ssq (双色球, the default) or dlt (大乐透); picks that game's default database "
        "file, and with --db must be the file's own game";
    const auto gameWords = [] {
        std::vector<std::string> words;
        for (const Game* game : kGames) {
            words.emplace_back(game->word);
        }
        return words;
    }();
    app.add_option("--db", options.dbPath, dbHelp)->type_name("FILE");
    app.add_option("--game", options.game, gameHelp)->check(CLI::IsMember(gameWords));
    app.set_version_flag("--version", std::string("strikeout-cli ") + strikeout::programVersion());
    Runner run;
    for (CommandRegistrar add : allCommands()) {
        add(app, options, run);
    }
    // The global options are taken after the subcommand too: "draws --db x.db".
    for (CLI::App* command : app.get_subcommands({})) {
        command->add_option("--db", options.dbPath, dbHelp)->type_name("FILE");
        command->add_option("--game", options.game, gameHelp)->check(CLI::IsMember(gameWords));
    }
    readFullWidthForms(app);
    addExamples(app, app.get_footer());
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        args = splitAtOptionsEnd(app, std::move(args), options.afterOptionsEnd);
        std::reverse(args.begin(), args.end());
        app.parse(std::move(args));
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        if (!reportUnknownSubcommand(app)) {
            app.exit(e);
        }
        return kUsageError;
    }
    if (!run) {
        return kUsageError;
    }
    const int code = run();
    if (code == kUserError && gameDisagreed()) {
        return kUsageError;
    }
    return code == kUserError && storageFailedAtOpen() ? kStorageError : code;
}

}  // namespace strikeout::cli
