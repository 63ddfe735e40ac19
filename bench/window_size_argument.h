#pragma once
// The baseline windows' one argument: their size, as WIDTHxHEIGHT.
#include <QSize>

#include <cstdio>
#include <optional>

// The size named on the command line (read after Qt took its own
// arguments), the fallback where none is, nothing where it is no size.
inline std::optional<QSize> windowSizeArgument(int argc, char **argv, QSize fallback)
{
    if (argc < 2)
        return fallback;
    int width = 0, height = 0;
    if (std::sscanf(argv[1], "%dx%d", &width, &height) != 2)
        return std::nullopt;
    return QSize(width, height);
}
