#include "font_warmup.h"

#include <dlfcn.h>

namespace morva {

namespace {

void loadFontConfiguration()
{
    // Qt's own fontconfig, already loaded with QtGui; no build-time headers.
    void *library = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return;
    using InitFunction = int (*)();
    if (auto init = reinterpret_cast<InitFunction>(dlsym(library, "FcInit")))
        init();
    dlclose(library);
}

} // namespace

FontConfigWarmup::FontConfigWarmup() : m_thread(loadFontConfiguration) {}

FontConfigWarmup::~FontConfigWarmup() { wait(); }

void FontConfigWarmup::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace morva
