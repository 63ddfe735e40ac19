#pragma once
// The normal faces of a keyboard's keys, rendered on a thread of their own
// while the main window is still being built, so that the first paint of
// mapping mode only copies them.
#include "view/key_item.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <map>
#include <thread>
#include <vector>

namespace morva {

class FacePrerender {
public:
    FacePrerender() = default;
    ~FacePrerender();
    FacePrerender(const FacePrerender &) = delete;
    FacePrerender &operator=(const FacePrerender &) = delete;

    // Starts rendering a face for each key index.
    void start(std::map<int, FaceOrder> orders, const QFont &font, const QColor &faceColour);
    // Waits for the rendering, then hands out the face of that key if it was
    // rendered for that size, text and face colour (otherwise a null image).
    // Each face is handed out once.
    QImage take(int keyIndex, const FaceOrder &order, const QColor &faceColour);
    // Faces not handed out yet (or still being rendered).
    bool pending() const { return m_thread.joinable() || !m_ready.empty(); }
    // Waits for the rendering and drops what was not handed out.
    void clear();

private:
    struct Rendered {
        FaceOrder order;
        QImage face;
    };
    void wait();

    std::vector<int> m_keys;          // key index of each order, in order
    std::vector<FaceOrder> m_orders;  // read by the thread while it runs
    std::vector<QImage> m_faces;      // written by the thread
    std::map<int, Rendered> m_ready;  // after the thread: faces by key index
    QColor m_faceColour;
    std::thread m_thread;
};

} // namespace morva
