/*
 * Turns the document's key outlines into keys measured in key units and saves them as JSON to a
 * path the user picks. exportPhysicalLayout asks for the path first and only then runs
 * kleOfKeyboard, writeKle and writeExchangeFile in turn, so a cancelled prompt leaves nothing
 * written.
 */
#include "kle_export.h"

#include "document/morva_doc.h"
#include "keymap/exchange_file.h"
#include "keymap/key_legends.h"
#include "keymap/kle_import.h"
#include "platform/services.h"
#include "platform/string_ids.h"

#include <QFileInfo>

#include <algorithm>

namespace morva {

KleKeyboard kleOfKeyboard(const CMorvaDoc &doc)
{
    std::vector<CRectTr> outlines = doc.outlines();
    for (CRectTr &outline : outlines) {
        outline.gridFromPixels(doc.gridStepX(), doc.gridStepY());
        outline.m_grid = outline.m_grid.normalized();
    }
    // Row by row, as the editor lists keys.
    std::stable_sort(outlines.begin(), outlines.end(), [](const CRectTr &a, const CRectTr &b) {
        // writeKle depends on this order: it starts a new row whenever a key's y differs from that
        // of the key before it, so unsorted outlines would split one row into several.
        return std::pair(a.m_grid.top, a.m_grid.left) < std::pair(b.m_grid.top, b.m_grid.left);
    });
    KleKeyboard kle;
    kle.name = QString::fromLocal8Bit(doc.keyboardName()).trimmed();
    const double unit = kKleGridStepsPerUnit;
    for (const CRectTr &outline : outlines) {
        KleKey key;
        key.x = outline.m_grid.left / unit;
        key.y = outline.m_grid.top / unit;
        // The second rectangle takes the size of the first, which makes the key a plain rectangle.
        // At four grid steps a unit, an outline 6 steps wide gives 1.5.
        key.w = key.w2 = outline.m_grid.width() / unit;
        key.h = key.h2 = outline.m_grid.height() / unit;
        // An outline without a bound key is still exported, with blank legends.
        if (const CKeyW *bound = doc.keyWithKeyIndex(outline.m_keyIndex)) {
            const KeyLegends legends = keyLegends(bound->m_binding);
            key.legends[KleBottomLeft] = legends[0];
            key.legends[KleTopLeft] = legends[1];
            key.legends[KleBottomRight] = legends[2];
            key.legends[KleTopRight] = legends[3];
        }
        kle.keys.push_back(key);
    }
    return kle;
}

bool exportPhysicalLayout(const CMorvaDoc &doc, const Services &services)
{
    FilePromptRequest request = exchangePrompt(services, sid::KleExportTitle, sid::KleFilter, "*.json", false);
    request.initialName = QFileInfo(QString::fromLocal8Bit(doc.GetPathName())).completeBaseName().toLocal8Bit().toStdString();
    std::string path;
    if (!services.filePrompt || !services.filePrompt->prompt(request, path) || path.empty())
        return false;
    if (!writeExchangeFile(services, path, writeKle(kleOfKeyboard(doc))))
        return false;
    services.messages->show(messageById(sid::KleExportWritten, MessageIcon::Information, {path}));
    return true;
}

} // namespace morva
