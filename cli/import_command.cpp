// strikeout-cli import: adds the draws of a file saved from a results source (or a history CSV),
// as the draw-record page's "导入" does. The summary goes to standard output.

#include <iostream>
#include <optional>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "core/backtest/backtest.h"
#include "core/draws/draw_import.h"

namespace strikeout::cli {
namespace {

struct ImportCommandOptions {
    std::string file;
    std::string format = "auto";
    bool replace = false;
};

int runImport(const GlobalOptions& global, const ImportCommandOptions& options) {
    auto format = importFormatNamed(options.format);
    if (!format) {
        return userError("不认识的 --format：" + options.format);
    }
    Database db;
    if (!openDatabase(global, db)) {
        return kUserError;
    }
    // The library's statistics follow the draws in the same transaction.
    std::optional<Result<ImportResult>> imported;
    const auto refresh = changeDrawsWithLibrary(db, [&]() -> Result<bool> {
        imported = importDrawFile(db, options.file, ImportOptions{*format, options.replace});
        if (!*imported) {
            return Error{imported->error()};
        }
        const ImportResult& read = **imported;
        return read.added > 0 || read.replaced > 0 || read.ordersFilled > 0;
    });
    if (!refresh) {
        // A file that cannot be read is the user's; a write that fails stored nothing.
        const bool fileRead = imported && *imported;
        return fileRead ? storageError(refresh.error()) : userError(refresh.error());
    }
    const ImportResult& result = **imported;
    std::cout << result.label << '\n';
    if (refresh->verified > 0) {
        std::cerr << refresh->line << '\n';
    }
    // A stored draw that the file contradicts, a file that contradicts itself, a draw dated out
    // of order, or new draws held back at an issue the file does not give, needs the player's eye.
    return result.disagreements.empty() && result.conflicts.empty() && result.outOfOrder.empty() &&
                   result.missingIssue.empty()
               ? kSuccess
               : kUserError;
}

}  // namespace

void addImportCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto import = std::make_shared<ImportCommandOptions>();
    CLI::App* command = app.add_subcommand("import", "add the draws of a saved results file");
    command->add_option("FILE", import->file, "the file")->type_name("FILE")->required();
    command
        ->add_option("--format", import->format,
                     "auto, csv, 17500, cwl, zhcw (双色球) or sporttery (大乐透)")
        ->check(CLI::IsMember({"auto", "csv", "17500", "cwl", "zhcw", "sporttery"}))
        ->capture_default_str();
    command->add_flag("--replace", import->replace,
                      "a stored draw that differs takes the file's numbers");
    command->callback([&run, &options, import] {
        run = [&options, import] { return runImport(options, *import); };
    });
}

}  // namespace strikeout::cli
