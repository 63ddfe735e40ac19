#pragma once
// Reading the fontconfig configuration (dozens of small XML files) is the
// costliest step before the first text is drawn. It does not need the
// display, so a thread of its own does it while the application connects
// to the X server and opens the keyboard; the first text then finds it done.
#include <thread>

namespace morva {

class FontConfigWarmup {
public:
    FontConfigWarmup();
    ~FontConfigWarmup();
    FontConfigWarmup(const FontConfigWarmup &) = delete;
    FontConfigWarmup &operator=(const FontConfigWarmup &) = delete;

    // Waits for the configuration; call before the first widget measures
    // text, so fontconfig is not loaded twice at once.
    void wait();

private:
    std::thread m_thread;
};

} // namespace morva
