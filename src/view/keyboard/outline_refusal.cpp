/*
 * Maps the result of an outline edit to its text in the string bundle, looked up on each call.
 */
#include "outline_refusal.h"

#include "app/morva_app.h"
#include "platform/string_ids.h"
#include "view/widgets/local_text.h"

namespace morva {

QString outlineRefusalText(CMorvaApp &app, CMorvaDoc::OutlineEdit result)
{
    switch (result) {
    case CMorvaDoc::OutlineEdit::Overlaps: return bundleText(app.services().strings, sid::RefusedOverlap);
    case CMorvaDoc::OutlineEdit::OutOfArea: return bundleText(app.services().strings, sid::RefusedOutOfArea);
    case CMorvaDoc::OutlineEdit::TooSmall: return bundleText(app.services().strings, sid::RefusedTooSmall);
    // Neither is a refusal, so both leave the switch for the empty string.
    case CMorvaDoc::OutlineEdit::Done:
    case CMorvaDoc::OutlineEdit::NoOutline: break;
    }
    return QString();
}

} // namespace morva
