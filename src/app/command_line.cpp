/*
 * Joins the program's arguments into one text and splits such a text at its last space into
 * keyboard path and launch token, so the path may itself hold spaces.
 */
#include "command_line.h"

namespace morva {

std::string commandLineText(const std::vector<std::string> &arguments)
{
    std::string text;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i)
            text += ' ';
        text += arguments[i];
    }
    return text;
}

LaunchCheck checkCommandLine(const std::string &text, const std::string &launchToken)
{
    LaunchCheck check;
    if (text.empty()) {
        check.verdict = LaunchVerdict::Empty;
        return check;
    }
    size_t space = text.rfind(' ');
    if (space == std::string::npos) {
        check.verdict = LaunchVerdict::NoSpace;
        return check;
    }
    // Takes at most four characters after the space, so a launchToken of another length never
    // matches.
    std::string token = text.substr(space + 1, 4);
    if (token.size() < 4 || token != launchToken) {
        check.verdict = LaunchVerdict::BadToken;
        return check;
    }
    check.verdict = LaunchVerdict::PathAccepted;
    check.keyboardPath = text.substr(0, space);
    return check;
}

} // namespace morva
