#pragma once
// How strikeout-cli's --help reads: "--last N  how many draws (default 10)", usage lines that
// name the formulas a command takes, and an example under every subcommand.

#include <string>

#include <CLI/CLI.hpp>

namespace strikeout::cli {

class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* option) const override;
    std::string make_option_desc(const CLI::Option* option) const override;
    std::string make_usage(const CLI::App* app, std::string name) const override;
};

// Puts an example of each subcommand in its footer, above `footer` (the exit codes).
void addExamples(CLI::App& app, const std::string& footer);

}  // namespace strikeout::cli
