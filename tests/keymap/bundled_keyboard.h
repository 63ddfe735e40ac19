#pragma once
// The bundled US keyboard and its layout, copied into a test application's
// keyboard directory and opened.
#include "support/test_services.h"

#include <QFile>

namespace morva::test {

struct BundledKeyboard {
    BundledKeyboard()
    {
        for (const char *name : {"us.kbf", "pc105.kbt"}) {
            QFile f(QString(MORVA_DATA_DIR "/") + name);
            f.open(QIODevice::ReadOnly);
            app.write(name, f.readAll().toStdString());
        }
        opened = app.open("us.kbf");
    }
    TestApp app;
    bool opened = false;
};

} // namespace morva::test
