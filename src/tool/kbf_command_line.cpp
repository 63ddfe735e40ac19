/*
 * Turns a table of commands and options into usage text, help text and a checked command line. The
 * reader hands the arguments to Qt's parser as byte-preserving strings, then checks what came back
 * against the table: help and version first, then the command, its options, the number of
 * arguments and the options it needs. The first check that fails ends the reading with a refusal
 * that names the culprit. The result points into the table, so the table must outlive it.
 */
#include "kbf_command_line.h"

#include <QCommandLineParser>

#include <algorithm>

namespace morva {

namespace {

const char kProgram[] = "morva-kbf";

// Arguments are bytes in the locale's encoding, and a file name need not be
// valid in it: the parser sees each byte as one Latin-1 character, so that
// every byte comes back as it was. Option names are ASCII either way.
QString fromBytes(const std::string &bytes) { return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())); }
std::string toBytes(const QString &text) { return text.toLatin1().toStdString(); }

// Writes an option the way it is typed: "h" becomes "-h", "name" becomes "--name".
std::string dashed(const std::string &name) { return (name.size() == 1 ? "-" : "--") + name; }

// The pointer is into the table's own vector and holds as long as that vector is not changed; null
// means the table has no such option.
const KbfOption *optionNamed(const KbfTable &table, const std::string &name)
{
    auto it = std::find_if(table.options.begin(), table.options.end(), [&](const KbfOption &o) { return o.name == name; });
    return it == table.options.end() ? nullptr : &*it;
}

// "--layout LAYOUT.kbt", "[--name NAME]", "[--force]".
std::string optionWords(const KbfTable &table, const KbfCommand::Option &use)
{
    const KbfOption *option = optionNamed(table, use.name);
    std::string words = "--" + use.name;
    if (option && !option->valueName.empty())
        words += " " + option->valueName;
    return use.needed ? words : "[" + words + "]";
}

// The synopsis of a command, a unit to a string that is never broken.
std::vector<std::string> synopsis(const KbfTable &table, const KbfCommand &command)
{
    // Options that every command takes stand before the command's name, the command's own after
    // its arguments. Each option and its value name form one unit, so a wrapped usage line does
    // not part "--layout" from what follows it.
    std::vector<std::string> units{kProgram};
    if (command.usesKeyboardDir)
        for (const KbfOption &option : table.options)
            if (option.everyCommand)
                units.push_back("[--" + option.name + " " + option.valueName + "]");
    units.push_back(command.name);
    units.insert(units.end(), command.arguments.begin(), command.arguments.end());
    for (const KbfCommand::Option &use : command.options)
        units.push_back(optionWords(table, use));
    return units;
}

} // namespace

// An option that was not given and one given without a value both answer ""; has() tells them
// apart.
std::string KbfInvocation::value(const std::string &option) const
{
    auto it = options.find(option);
    return it == options.end() ? std::string() : it->second;
}

std::string kbfUsage(const KbfTable &table)
{
    constexpr size_t kWidth = 80;
    // sizeof counts the array's closing zero byte, which stands in for the space after the
    // program's name. "usage: " is 7 and sizeof kProgram is 10, so continuation lines are indented
    // by 17, right under the first word after "usage: morva-kbf ".
    const std::string first = "usage: ", next(first.size(), ' '), wrapped(first.size() + sizeof kProgram, ' ');
    std::string text;
    auto addLine = [&](const std::vector<std::string> &units) {
        // text is still empty for the first command only, which therefore gets "usage: "; later
        // ones get blanks of the same width.
        std::string line = text.empty() ? first : next;
        for (size_t i = 0; i < units.size(); ++i) {
            // The 1 is the joining space: at 70 columns a unit of 9 still fits (70 + 1 + 9 = 80),
            // one of 10 moves to the next line. A unit too long for a whole line is not broken and
            // runs past the width.
            if (i > 0 && line.size() + 1 + units[i].size() > kWidth) {
                text += line + "\n";
                line = wrapped + units[i];
            } else {
                line += (i > 0 ? " " : "") + units[i];
            }
        }
        text += line + "\n";
    };
    for (const KbfCommand &command : table.commands)
        addLine(synopsis(table, command));
    addLine({kProgram, "--help", "|", "--version"});
    return text;
}

std::string kbfHelp(const KbfTable &table)
{
    std::vector<std::pair<std::string, std::string>> commands, options;
    for (const KbfCommand &command : table.commands)
        commands.emplace_back(command.name, command.help);
    for (const KbfOption &option : table.options)
        options.emplace_back("--" + option.name + (option.valueName.empty() ? "" : " " + option.valueName), option.help);
    options.emplace_back("--help", "print this help and exit (also -h)");
    options.emplace_back("--version", "print the version and exit");
    // One width serves both lists, so the help texts line up across commands and options. It is
    // the longest name; the padding of width + 2 - size is then at least 2 and cannot wrap below
    // zero.
    size_t width = 0;
    for (const auto *rows : {&commands, &options})
        for (const auto &[name, help] : *rows)
            width = std::max(width, name.size());
    std::string text = kbfUsage(table);
    for (const auto &[title, rows] : {std::pair{"commands:", &commands},
                                      std::pair{"options (a value follows its option, or joins it after \"=\"):", &options}}) {
        text += std::string("\n") + title + "\n";
        for (const auto &[name, help] : *rows)
            text += "  " + name + std::string(width + 2 - name.size(), ' ') + help + "\n";
    }
    return text;
}

KbfCommandLine readKbfCommandLine(const KbfTable &table, const std::vector<std::string> &arguments)
{
    KbfCommandLine line;
    // Returns a copy of the line as filled so far, so a refused result may hold a half-filled
    // invocation. Callers must look at asks before using it.
    auto refuse = [&line](std::string why) {
        line.asks = KbfCommandLine::Asks::Refused;
        line.refusal = std::move(why);
        return line;
    };
    // Every option of the table is known to the parser, whichever command
    // takes it, so that its value is read as its value wherever it stands;
    // which command takes which is checked after.
    QCommandLineParser parser;
    for (const KbfOption &option : table.options)
        parser.addOption(QCommandLineOption(QString::fromStdString(option.name), QString(),
                                            QString::fromStdString(option.valueName)));
    parser.addOption(QCommandLineOption(QStringList{"h", "help"}));
    parser.addOption(QCommandLineOption(QStringLiteral("version")));
    // The parser takes the first string for the program's name and skips it; without it the
    // command itself would be lost.
    QStringList all{kProgram};
    for (const std::string &argument : arguments)
        all << fromBytes(argument);
    // parse() reports failure to the caller, where process() would print and exit by itself.
    // Unknown options are named one at a time, the first of them; for other failures, such as a
    // missing value, the parser's own text is used.
    if (!parser.parse(all)) {
        const QStringList unknown = parser.unknownOptionNames();
        return refuse(unknown.isEmpty() ? toBytes(parser.errorText()) : "unknown option " + dashed(toBytes(unknown.front())));
    }
    std::vector<std::string> positional;
    for (const QString &argument : parser.positionalArguments())
        positional.push_back(toBytes(argument));
    std::vector<std::string> given; // as written, each time it is written
    // optionNames() repeats a name for each time it was written, which is what lets the duplicate
    // check below find "--name A --name B".
    for (const QString &name : parser.optionNames())
        given.push_back(toBytes(name));

    // Settled before a command is looked for, since neither request needs one. Options of every
    // command are let through, others are refused, and so is a command's name: "morva-kbf dump
    // --help" is refused because of "dump".
    if (parser.isSet("help") || parser.isSet("version")) {
        const bool help = parser.isSet("help");
        const std::string asked = help ? "--help" : "--version";
        for (const std::string &option : given) {
            const KbfOption *known = optionNamed(table, option);
            // The parser gives back the name as it was typed, so -h arrives as "h" and both
            // spellings have to be accepted here.
            const bool itself = help ? option == "h" || option == "help" : option == "version";
            if (!itself && !(known && known->everyCommand))
                return refuse(asked + " takes no other option: " + dashed(option));
        }
        if (!positional.empty())
            return refuse(asked + " takes no other argument: " + positional.front());
        line.asks = help ? KbfCommandLine::Asks::Help : KbfCommandLine::Asks::Version;
        return line;
    }
    if (positional.empty())
        return refuse("no command given");
    auto command = std::find_if(table.commands.begin(), table.commands.end(),
                                [&](const KbfCommand &c) { return c.name == positional.front(); });
    if (command == table.commands.end())
        return refuse("unknown command " + positional.front());
    KbfInvocation &invocation = line.invocation;
    // Points at the table's row rather than copying it; the handler is reached through this
    // pointer.
    invocation.command = &*command;
    for (const std::string &name : given) {
        // Not null here: the parser has already refused names it was not given, and the ones added
        // beside the table, h, help and version, have returned above.
        const KbfOption *option = optionNamed(table, name);
        const bool taken = option->everyCommand
                           || std::any_of(command->options.begin(), command->options.end(),
                                          [&](const KbfCommand::Option &use) { return use.name == name; });
        if (!taken)
            return refuse(command->name + " does not take --" + name);
        // The map is filled as the loop goes, so a name already in it is a second mention. Without
        // this check the repeat would pass unnoticed.
        if (invocation.has(name))
            return refuse("--" + name + " is given twice");
        const std::string value = option->valueName.empty() ? std::string() : toBytes(parser.value(fromBytes(name)));
        // Catches "--layout=" as well as an empty string passed as the value, for options where an
        // empty value would look like none given.
        if (option->emptyRefused && value.empty())
            return refuse("--" + name + " needs a value that is not empty");
        invocation.options[name] = value;
    }
    // Arguments whose name begins with a bracket are optional. For {"IN", "[OUT]"} needed is 1
    // while the list holds 2, so one or two arguments pass. front() requires that no argument name
    // in the table is empty.
    const size_t needed = static_cast<size_t>(std::count_if(command->arguments.begin(), command->arguments.end(),
                                                            [](const std::string &a) { return a.front() != '['; }));
    invocation.arguments.assign(positional.begin() + 1, positional.end());
    if (invocation.arguments.size() > command->arguments.size()) {
        // The first argument beyond the list: with two allowed and three given, index 2 is the one
        // named.
        const std::string &extra = invocation.arguments[command->arguments.size()];
        if (command->arguments.empty())
            return refuse(command->name + " takes no argument: " + extra);
        // The last argument's name goes into the message without its brackets, "[OUT]" as "OUT".
        std::string last = command->arguments.back();
        if (last.front() == '[')
            last = last.substr(1, last.size() - 2);
        return refuse(command->name + " takes no argument after " + last + ": " + extra);
    }
    // Since optional arguments come last, the index of the first missing one is below needed and
    // so names a required argument. An optional one placed earlier in the table would break this.
    if (invocation.arguments.size() < needed)
        return refuse(command->name + " needs " + command->arguments[invocation.arguments.size()]);
    // Checked after the arguments, so a line lacking both an argument and a needed option is told
    // of the argument first.
    for (const KbfCommand::Option &use : command->options)
        if (use.needed && !invocation.has(use.name))
            return refuse(command->name + " needs " + optionWords(table, use));
    line.asks = KbfCommandLine::Asks::Command;
    return line;
}

} // namespace morva
