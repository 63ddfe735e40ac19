#pragma once
// The document's state as its reader and its writer see it: references to
// the document's own members, bound once, with the environment, services
// and profile the document was made with.
#include "document/layout_file.h"
#include "document/rect.h"

#include <map>
#include <string>

namespace morva {

class CMorvaDoc;
class ComposeList;
class DocumentEnvironment;
class MacroBindingList;
class Profile;
struct Services;

class KeyboardFileAccess {
protected:
    explicit KeyboardFileAccess(CMorvaDoc &document);

    CMorvaDoc &m_doc;
    DocumentEnvironment &m_env;
    Services &m_services;
    Profile &m_profile;
    std::string &m_keyboardPath;
    std::string &m_layoutPath;
    std::string &m_layoutName;
    std::string &m_iniSection;
    std::string &m_name;
    std::string &m_description;
    int &m_localNumLock, &m_unlatchedNumLock, &m_unlatchedScrollLock, &m_unlatchedCapsLock, &m_maxColumns;
    int &m_gx, &m_gy;
    Rect &m_bounds;
    OutlineList &m_outlines;
    KeyList &m_keys;
    std::map<std::string, std::string> &m_labels, &m_labelsAsRead, &m_labelsAsOpened;
    ComposeList &m_compose;
    MacroBindingList &m_macroBindings;
};

} // namespace morva
