#pragma once
// The values a player types on the command line with a Chinese input method — full-width
// digits, letters, signs and blanks ("--issue ２０２６０９６", "--numbers １－１０") — are read as
// their plain forms, as the pages read them. A file or an address is taken as it stands: an
// option that names one says so with type_name("FILE") or type_name("URL").

#include <CLI/CLI.hpp>

namespace strikeout::cli {

// Reads every value of `app` and its subcommands, options and positional arguments alike,
// through half_width.h, before any check of the value. Call once every option is added.
void readFullWidthForms(CLI::App& app);

}  // namespace strikeout::cli
