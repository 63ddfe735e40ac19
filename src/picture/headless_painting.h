#pragma once
// The application of a program that paints without a display (morva-kbf
// picture): Qt's GUI application on its offscreen platform, chosen here
// whatever the environment names, so that it runs on a machine with no X
// server and no Wayland compositor. The header names no GUI class, so the
// command-line tool's own code stays on QtCore.
#include <QCoreApplication>

#include <memory>
#include <string>

namespace morva {

std::unique_ptr<QCoreApplication> paintingApplication(int &argc, char **argv);

// Puts the font of the locale's writing system behind the application's
// own ("ja": Japanese), as the editor does for its interface.
void useFontsFor(const std::string &locale);

} // namespace morva
