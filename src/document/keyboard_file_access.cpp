/*
 * Binds references to the document's own members, so that a class derived from KeyboardFileAccess
 * works on the document's state directly and has nothing to copy back.
 */
#include "document/keyboard_file_access.h"

#include "document/morva_doc.h"

namespace morva {

// References cannot be bound again, so this object serves one document and must not be used after
// that document is gone.
KeyboardFileAccess::KeyboardFileAccess(CMorvaDoc &document)
    : m_doc(document), m_env(document.m_env), m_services(document.m_services), m_profile(document.m_profile),
      m_keyboardPath(document.m_keyboardPath), m_layoutPath(document.m_layoutPath), m_layoutName(document.m_layoutName),
      m_iniSection(document.m_iniSection), m_name(document.m_name), m_description(document.m_description),
      m_localNumLock(document.m_localNumLock), m_unlatchedNumLock(document.m_unlatchedNumLock),
      m_unlatchedScrollLock(document.m_unlatchedScrollLock), m_unlatchedCapsLock(document.m_unlatchedCapsLock),
      m_maxColumns(document.m_maxColumns), m_gx(document.m_gx), m_gy(document.m_gy), m_bounds(document.m_bounds),
      m_outlines(document.m_outlines), m_keys(document.m_keys), m_labels(document.m_labels),
      m_labelsAsRead(document.m_labelsAsRead), m_labelsAsOpened(document.m_labelsAsOpened), m_compose(document.m_compose),
      m_macroBindings(document.m_macroBindings)
{
}

} // namespace morva
