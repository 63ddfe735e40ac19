// morva: the keyboard-mapping editor.
#include "app/command_line.h"
#include "app/morva_app.h"
#include "platform/key_names.h"
#include "platform/product_directories.h"
#include "platform/settings_store.h"
#include "ui/font_warmup.h"
#include "ui/help_window.h"
#include "view/dialogs/layout_name_dialog.h"
#include "view/frame/main_frame.h"
#include "view/widgets/morva_style.h"
#include "view/widgets/xpm_image.h"
#include "ui/qt_file_prompt.h"
#include "ui/qt_interface_fonts.h"
#include "ui/qt_message_service.h"
#include "ui/qt_screen_info.h"
#include "ui/qt_wait_cursor.h"
#ifdef MORVA_HAVE_XCB
#include "ui/xcb_layout_source.h"
#endif
#ifdef MORVA_HAVE_XCB_KEYBOARD
#include "platform/xcb/xcb_keyboard.h"
#endif

#include <QApplication>
#include <QIcon>

#include <csignal>
#include <cstdio>
#include <cstring>

using namespace morva;

// The objects below are locals that refer to one another, so their order matters: they are
// destroyed in reverse, and whatever is declared later may use what stands above it. QApplication
// outlives every service that uses Qt.
int main(int argc, char **argv)
{
    std::signal(SIGXFSZ, SIG_IGN); // a file-size limit makes a save fail, not the program
    // Answered before Qt starts: it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("morva " MORVA_VERSION);
        return 0;
    }
    FontConfigWarmup fontConfig;
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Morva");
    QApplication::setDesktopFileName("morva");
    QApplication::setApplicationVersion(MORVA_VERSION);
    // The style in force at this point gives its name to the new one; setStyle takes ownership of
    // the object.
    QApplication::setStyle(new MorvaStyle(QApplication::style()->name()));

    std::vector<std::string> arguments;
    // QApplication has already taken out the options it handles itself, and mid(1) drops the
    // program's name.
    for (const QString &a : QApplication::arguments().mid(1))
        arguments.push_back(a.toLocal8Bit().toStdString());

    QtSettingsStore settings;
    std::string appDir = QApplication::applicationDirPath().toLocal8Bit().toStdString();
    std::map<int, std::string> defaults = defaultProductDirectories(appDir);
    SettingsDirectories directories(settings, defaults, bundledKeyboardDirectory(appDir));
    PcKeyNames keyNames;
    QtFilePrompt prompt;
    QtWaitCursor waitCursor;
    QtScreenInfo screen;
#ifdef MORVA_HAVE_XCB
    XcbLayoutSource keyboardLayout;
#else
    XkbLayoutSource keyboardLayout;
#endif
    Services services;
    // help and app are given services while it is still being filled. HelpWindow keeps the pointer
    // and looks at strings at each use, falling back to its built-in text until then.
    HelpWindow help(&services);
    CMorvaApp app(services);
    QtMessageService messages(services, [&app](int context) { app.WinHelp(static_cast<uint32_t>(context)); });
    wireServices(services, {messages, prompt, keyNames, directories, settings, screen, keyboardLayout});
    services.help = &help;
    services.waitCursor = &waitCursor;
    // Whichever comes first, this callback or the wait after InitInstance, joins the thread; the
    // other finds it no longer joinable and returns at once.
    QtInterfaceFonts fonts([&fontConfig] { fontConfig.wait(); });
    services.fonts = &fonts;
    DialogLayoutNameChooser layoutNames(app);
    services.layoutNames = &layoutNames;
#ifdef MORVA_HAVE_XCB_KEYBOARD
    XcbKeyboardServer xServer;
    services.xServer = &xServer;
#endif

    // Bundles are looked for beside the program first, then where they are installed.
    std::vector<std::string> bundleDirs = {appDir, defaults[InstallDirectory]};
    const bool started = app.InitInstance(commandLineText(arguments), bundleDirs);
    // The font configuration is read by then; a start that ends here must
    // not leave its thread running while the process exits.
    fontConfig.wait();
    if (!started) {
        app.ExitInstance();
        return 1;
    }
    // A start can succeed without a main window; the program then ends here with the code
    // ExitInstance returns.
    if (!app.hasMainWindow())
        return app.ExitInstance();

    QImage icon = xpmImage(app.m_resources.resource("icon128.xpm"));
    if (!icon.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    // Declared outside the block so that it survives the frame, which is destroyed at the closing
    // brace, before the help window is deleted and ExitInstance runs.
    int code;
    {
        CMainFrame frame(app);
        frame.initialUpdate();
        frame.show();
        code = QApplication::exec();
    }
    help.quit();
    app.ExitInstance();
    return code;
}
