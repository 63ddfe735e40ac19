#pragma once
// Times a step a number of rounds and prints its median and worst time.
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace morva::bench {

inline void reportMedian(const char *what, int rounds, const std::function<void()> &step, int decimals = 4)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: median %.*f ms, worst %.*f ms (%d rounds)\n", what, decimals, times[times.size() / 2], decimals,
                times.back(), rounds);
}

} // namespace morva::bench
