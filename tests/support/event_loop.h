#pragma once
// Checking that nothing more happened without waiting on the clock: run
// what the event loop already holds until it holds nothing.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace morva::test {

// Delivers the posted events (repaints among them) and runs every timer
// that is due and every socket that has data, again and again, until a turn
// finds nothing to do. False when the loop never comes to rest. A timer
// still counting down is not run: a test waits for it on the condition it
// stands for.
[[nodiscard]] inline bool drainEventLoop()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (int turn = 0; turn < 10000; ++turn) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            return true;
    }
    return false;
}

} // namespace morva::test
