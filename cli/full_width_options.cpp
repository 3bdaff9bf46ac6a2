#include "cli/full_width_options.h"

#include <string>
#include <vector>

#include "core/common/half_width.h"

namespace strikeout::cli {
namespace {

bool takenAsItStands(const CLI::Option* option) {
    const std::string type = option->get_type_name();
    return type.starts_with("FILE") || type.starts_with("URL");
}

}  // namespace

void readFullWidthForms(CLI::App& app) {
    const CLI::Validator plain(
        [](std::string& value) {
            value = halfWidth(value);
            return std::string();
        },
        std::string());
    std::vector<CLI::App*> apps{&app};
    for (CLI::App* command : app.get_subcommands({})) {
        apps.push_back(command);
    }
    for (CLI::App* each : apps) {
        for (CLI::Option* option : each->get_options()) {
            // A flag takes no value.
            if (option->get_type_size() != 0 && !takenAsItStands(option)) {
                option->transform(plain);  // runs before the option's own checks
            }
        }
    }
}

}  // namespace strikeout::cli
