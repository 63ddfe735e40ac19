#pragma once
// Why the document refused to move or resize an outline, in the words the
// status bar shows; empty where nothing was refused.
#include "document/morva_doc.h"

#include <QString>

namespace morva {

class CMorvaApp;

QString outlineRefusalText(CMorvaApp &app, CMorvaDoc::OutlineEdit result);

} // namespace morva
