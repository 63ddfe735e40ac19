#pragma once
// morva-kbf's command line as a table of subcommands: each with its
// arguments, its options, its help line and its handler, stated once. The
// usage, --help and every check of a command line come from the table;
// QCommandLineParser reads the options, so "--name NAME" and "--name=NAME"
// are one.
#include <map>
#include <string>
#include <vector>

namespace morva {

struct KbfOption {
    std::string name;      // "layout" for --layout
    std::string valueName; // "LAYOUT.kbt"; empty for an option without a value
    std::string help;
    bool emptyRefused = false; // an empty value counts as none
    bool everyCommand = false; // taken by every command (--keyboard-dir)
};

struct KbfInvocation;
using KbfHandler = int (*)(const KbfInvocation &);

struct KbfCommand {
    struct Option {
        std::string name;
        bool needed = false;
    };
    std::string name;
    // The arguments after the name; optional ones come last, in brackets.
    std::vector<std::string> arguments;
    std::vector<Option> options;
    std::string help;
    KbfHandler handler = nullptr;
    // Whether its synopsis names --keyboard-dir (every command takes it).
    bool usesKeyboardDir = true;
    // It draws: it runs on a GUI application without a display
    // (paintingApplication) instead of the core's.
    bool paints = false;
};

struct KbfTable {
    std::vector<KbfOption> options;
    std::vector<KbfCommand> commands;
};

// A command line the table accepts. Arguments and values are the bytes as
// given, in the locale's encoding.
struct KbfInvocation {
    const KbfCommand *command = nullptr;
    std::vector<std::string> arguments;         // the command's, after its name
    std::map<std::string, std::string> options; // given ones by name; "" for one without a value

    bool has(const std::string &option) const { return options.count(option) != 0; }
    // The option's value; "" when it was not given.
    std::string value(const std::string &option) const;
};

struct KbfCommandLine {
    enum class Asks { Command, Help, Version, Refused };
    Asks asks = Asks::Refused;
    KbfInvocation invocation; // for Command
    std::string refusal;      // for Refused: what was refused, naming the argument
};

// The arguments after the program's name.
KbfCommandLine readKbfCommandLine(const KbfTable &table, const std::vector<std::string> &arguments);

// One line per command ("usage: morva-kbf ..."), wrapped at 80 columns.
std::string kbfUsage(const KbfTable &table);
// The usage, then every command and every option with its help line.
std::string kbfHelp(const KbfTable &table);

} // namespace morva
