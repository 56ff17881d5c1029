/*
 * Turns the words of a command line into one command call and an exit status. Each run builds a
 * parser from the global options and the tables that the command groups return. Parsing fills an
 * `Options`, an `Arguments` and a copy of the chosen command through callbacks that refer to these
 * objects, so they must outlive the parse. Only when parsing has succeeded is a session made and
 * the command run.
 */
#include "host/cli/command_line.h"

#include <CLI/CLI.hpp>

#include "host/cli/command.h"
#include "host/cli/session.h"

namespace ledgerbridge::host {
namespace {

constexpr const char* kDescription =
    "Imports bills of quantities for power-grid tenders, and exports the reports by which bids are judged.";

constexpr const char* kExamples = R"(Examples:
  ledgerbridge demo out
  ledgerbridge -w tender init
  ledgerbridge -w tender add-programme 标包类型=变电施工 包号=包1 工程名称=青禾110kV输变电工程
  ledgerbridge -w tender add-project 青禾110kV变电站新建工程
  ledgerbridge -w tender import 招标工程量清单.xlsx
  ledgerbridge -w tender phase 评标
  ledgerbridge -w tender import 投标.xlsx --bidder 华源电力建设有限公司
  ledgerbridge -w tender export-scores -o reports/

"ledgerbridge COMMAND --help" tells more. The exit status is 0 only when the work was done.)";

struct Group {
    const char* heading;
    std::vector<Command> (*commands)();
};

// Entries that repeat a heading share one section of the help. The table holds functions rather
// than lists, so the commands are built when a run asks for them.
constexpr Group kGroups[] = {
    {"Sample", DemoCommands},   {"Workspace", WorkspaceCommands}, {"Workspace", ShowCommands},
    {"Import", ImportCommands}, {"Import", ListCommands},         {"Export", BillExportCommands},
    {"Export", CheckCommands},  {"Export", EvaluationCommands},
};

void AddTextOption(CLI::App& app, const char* names, const char* typeName, CString& target,
                   const char* help) {
    // Words reach the parser as UTF-8 and are converted back here. For an option left out this is
    // not called, and `target` keeps its initial value.
    const auto store = [&target](const std::string& value) { target = CString::FromUtf8(value); };
    app.add_option_function<std::string>(names, store, help)->type_name(typeName);
}

void AddGlobalOptions(CLI::App& app, Options& options) {
    AddTextOption(app, "-w,--workspace", "FOLDER", options.workspace, "The workspace (default: ./workspace)");
    AddTextOption(app, "-p,--project", "NAME", options.project,
                  "The project, by name or number, when the workspace has several");
    AddTextOption(app, "-o,--output", "PATH", options.answers.outputPath,
                  "Where an export goes: a file, or a folder for the default name");
    AddTextOption(app, "--config", "FOLDER", options.config,
                  "The configuration (default: the project's config/)");
    // Both flags write the same field, so `excludes` below turns giving both into a usage error
    // instead of letting one override the other.
    auto* yes = app.add_flag_callback(
        "--yes", [&] { options.answers.yes = true; }, "Answer every question with Yes");
    app.add_flag_callback(
           "--no", [&] { options.answers.yes = false; }, "Answer every question with No")
        ->excludes(yes);
    app.add_flag("--gui", options.gui, "Show messages and dialogs as windows");
}

// The parser tells options from positionals by the name alone: "--items" takes a value after it,
// while "DIR" is filled by position. All commands share one `Arguments`, but only the callbacks of
// the command that was typed fire, so two commands may use the same name.
void AddParameter(CLI::App& app, const Parameter& parameter, Arguments& arguments) {
    const std::string name(parameter.name);
    const std::string help(parameter.help);
    // The name is captured as a copy because this runs during the parse, when the vector that held
    // `parameter` is gone.
    const auto store = [&arguments, name](const std::string& value) {
        arguments.Add(name, CString::FromUtf8(value));
    };
    // A flag is stored with an empty value, which is enough for `Arguments::Has` to find it.
    if (parameter.kind == Parameter::Flag) {
        app.add_flag_callback(
            name, [store] { store({}); }, help);
    } else if (parameter.kind == Parameter::Many) {
        // Each word is added separately, so `Arguments::List` gives them in the order typed.
        const auto storeAll = [store](const std::vector<std::string>& values) {
            std::ranges::for_each(values, store);
        };
        app.add_option_function<std::vector<std::string>>(name, storeAll, help)->type_name("");
    } else {
        app.add_option_function<std::string>(name, store, help)
            ->required(parameter.kind == Parameter::Required)
            ->type_name(parameter.kind == Parameter::Value ? "VALUE" : "");
    }
}

int Run(const Command& command, const Options& options, const Arguments& arguments, const Console& console) {
    try {
        // The session is made inside the `try`, so a failure to set it up is reported and gives
        // `kExitFailed` like a failure of the command itself.
        Session session(options, console);
        command.run(session, arguments);
        return kExitDone;
    } catch (const std::exception& failure) {
        // Flushing first keeps the command's earlier output ahead of the error when both streams
        // go to one terminal.
        console.out.flush();
        console.err << "ledgerbridge: " << failure.what() << '\n';
        return kExitFailed;
    }
}

}  // namespace

int RunCommandLine(const std::vector<CString>& words, const Console& console) {
    CLI::App app(kDescription, "ledgerbridge");
    // `fallthrough` lets a global option follow the command's name, as in "export-scores -o
    // reports". Subcommands copy this setting when they are added, so it must be set before the
    // loop below.
    app.footer(kExamples)->require_subcommand(1)->fallthrough();

    Options options;
    Arguments arguments;
    // `run` is null until a subcommand's callback fills this in. Requiring one subcommand makes
    // the parse throw when none is given, so the null is never called.
    Command chosen{};
    AddGlobalOptions(app, options);
    for (const Group& group : kGroups) {
        for (const Command& command : group.commands()) {
            CLI::App& sub = *app.add_subcommand(std::string(command.name), std::string(command.summary));
            // The callback keeps its own copy of `command`, since the vector it comes from lasts
            // only for this loop.
            sub.group(group.heading)
                ->footer("Example:\n  ledgerbridge " + std::string(command.example))
                ->callback([&chosen, command] { chosen = command; });
            for (const Parameter& parameter : command.parameters) AddParameter(sub, parameter, arguments);
        }
    }

    try {
        // CLI11 takes words from the back of the vector it is given, so they are passed in
        // reverse.
        std::vector<std::string> lastFirst;
        std::transform(words.rbegin(), words.rend(), std::back_inserter(lastFirst),
                       std::mem_fn(&CString::ToUtf8));
        app.parse(lastFirst);
    } catch (const CLI::ParseError& error) {
        // A request for help also arrives as a `ParseError`; `exit` prints the text and returns 0
        // for it. Its other codes all become `kExitUsage`.
        return app.exit(error, console.out, console.err) == 0 ? kExitDone : kExitUsage;
    }
    return Run(chosen, options, arguments, console);
}

}  // namespace ledgerbridge::host
