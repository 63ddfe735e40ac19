#pragma once
// The handlers of morva-kbf's commands, one for each row of the table in
// morva_kbf.cpp. Each answers the exit code: 0 done, 1 a file refused, or
// not read or written (the reason on stderr).
#include "tool/kbf_command_line.h"

#include <QCoreApplication>

#include <memory>

namespace morva {

// Keyboard and layout files (kbf_file_commands.cpp).
int dumpCommand(const KbfInvocation &run);
int resaveCommand(const KbfInvocation &run);
int layoutCommand(const KbfInvocation &run);
int findCommand(const KbfInvocation &run);

// The keyboard in the desktop's formats (kbf_export_commands.cpp).
int exportXmodmapCommand(const KbfInvocation &run);
int exportXkbCommand(const KbfInvocation &run);
int exportComposeCommand(const KbfInvocation &run);
int installXkbCommand(const KbfInvocation &run);
int uninstallXkbCommand(const KbfInvocation &run);

// The X session and the desktop's layouts (kbf_session_commands.cpp).
int applyXCommand(const KbfInvocation &run);
int restoreXCommand(const KbfInvocation &run);
int importXCommand(const KbfInvocation &run);
int importXkbCommand(const KbfInvocation &run);

// Exchange with other tools' formats (kbf_exchange_commands.cpp).
int importKlcCommand(const KbfInvocation &run);
int exportKlcCommand(const KbfInvocation &run);
int importKleCommand(const KbfInvocation &run);
int exportKleCommand(const KbfInvocation &run);

// Pictures of the keyboard (kbf_picture_commands.cpp), and the application
// a command that paints runs on: Qt's GUI application on its offscreen
// platform, with no display (the core's, where the tool is built without
// pictures).
int pictureCommand(const KbfInvocation &run);
std::unique_ptr<QCoreApplication> kbfPaintingApplication(int &argc, char **argv);

} // namespace morva
