#pragma once
// A bundled keyboard (US unless named) and its layout, copied into a test application's
// keyboard directory and opened.
#include "support/test_services.h"

#include <QFile>

namespace morva::test {

struct BundledKeyboard {
    explicit BundledKeyboard(const char *keyboard = "us.kbf")
    {
        for (const char *name : {keyboard, "pc105.kbt"}) {
            QFile f(QString(MORVA_DATA_DIR "/") + name);
            f.open(QIODevice::ReadOnly);
            app.write(name, f.readAll().toStdString());
        }
        opened = app.open(keyboard);
    }
    TestApp app;
    bool opened = false;
};

} // namespace morva::test
