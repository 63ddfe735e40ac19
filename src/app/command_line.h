#pragma once
// The launcher's command line: "<keyboard file path> <launch token>".
#include <string>
#include <vector>

namespace morva {

enum class LaunchVerdict {
    Empty,          // refused with string sid::StartedByConfigurationTool
    NoSpace,        // ends at once, silently
    BadToken,       // refused with string sid::StartedByConfigurationTool
    PathAccepted,   // keyboardPath still has to exist
};

struct LaunchCheck {
    LaunchVerdict verdict = LaunchVerdict::Empty;
    std::string keyboardPath;
};

// The argument text as the platform delivers it: the arguments after the
// program name joined with single spaces.
std::string commandLineText(const std::vector<std::string> &arguments);
LaunchCheck checkCommandLine(const std::string &text, const std::string &launchToken);

inline constexpr const char *kDefaultLaunchToken = "MV15";

} // namespace morva
