/*
 * Renders key faces on a worker thread and hands them out on the caller's side. start() fills the
 * orders, the worker reads them and writes m_faces, and wait() joins it and moves the results into
 * m_ready. No lock guards these vectors: joining before touching them keeps the two threads apart.
 */
#include "face_prerender.h"

namespace morva {

FacePrerender::~FacePrerender() { wait(); }

void FacePrerender::start(std::map<int, FaceOrder> orders, const QFont &font, const QColor &faceColour)
{
    // Assigning to a std::thread that is still joinable ends the program, so an earlier run is
    // joined first.
    wait();
    m_ready.clear();
    m_keys.clear();
    m_orders.clear();
    m_faceColour = faceColour;
    if (orders.empty())
        return;
    for (auto &[index, order] : orders) {
        m_keys.push_back(index);
        m_orders.push_back(std::move(order));
    }
    // The thread gets its own font built from the description: a QFont
    // shared with the main thread would share its font-engine cache too.
    m_thread = std::thread([this, description = font.toString(), faceColour] {
        QFont own;
        own.fromString(description);
        m_faces = renderKeyFaces(m_orders, own, faceColour, Qt::black);
    });
}

void FacePrerender::wait()
{
    if (!m_thread.joinable())
        return;
    m_thread.join();
    for (size_t i = 0; i < m_keys.size() && i < m_faces.size(); ++i)
        m_ready[m_keys[i]] = Rendered{std::move(m_orders[i]), std::move(m_faces[i])};
    m_keys.clear();
    m_orders.clear();
    m_faces.clear();
}

void FacePrerender::clear()
{
    wait();
    m_ready.clear();
}

QImage FacePrerender::take(int keyIndex, const FaceOrder &order, const QColor &faceColour)
{
    wait();
    auto found = m_ready.find(keyIndex);
    if (found == m_ready.end())
        return QImage();
    Rendered rendered = std::move(found->second);
    m_ready.erase(found);
    // The entry is already erased, so a face that no longer matches is dropped too, not kept for a
    // later call.
    if (rendered.order.size != order.size || rendered.order.text != order.text || faceColour != m_faceColour)
        return QImage();
    return rendered.face;
}

} // namespace morva
