#pragma once
// A bundled keyboard (data/) opened on scripted services, with the bundled
// keysym definition table and layout and a real language bundle.
#include "support/test_services.h"

#include <QFile>

#include <string>

namespace morva::test {

struct BundledKeyboard {
    explicit BundledKeyboard(const std::string &keyboard = "de.kbf", const char *bundle = "MORVA.NLS")
    {
        app.app.m_resources.loadFile(bundle, {MORVA_RUNTIME_DIR});
        app.services.strings = &app.app.m_resources.strings();
        for (const std::string &name : {keyboard, std::string("pc105.kbt"), std::string("keysyms.ini"),
                                        std::string("morva.ini"), std::string("layouts.ini")}) {
            QFile f(QString(MORVA_DATA_DIR "/") + QString::fromStdString(name));
            if (f.open(QIODevice::ReadOnly))
                app.write(name, f.readAll().toStdString());
        }
        original = app.read(keyboard);
        app.app.m_keysyms.load(app.path("keysyms.ini"));
        KeyNamer::resetOnceFlag();
        opened = app.open(keyboard);
    }
    CMorvaDoc &doc() { return app.doc(); }

    TestApp app;
    std::string original;
    bool opened = false;
};

} // namespace morva::test
