#pragma once
// File › Print and File › Export Picture: the picture of the keyboard as the
// document holds it now (picture/keyboard_picture.h), on a printer after a
// preview, or in a PDF, SVG or PNG file.
#include <memory>

namespace morva {

class CMainFrame;
class KeyboardPicture;

// The document's picture: its words in the interface's language, its
// file's name and the day it was saved (today's, the name marked, where
// changes are not saved).
std::unique_ptr<KeyboardPicture> documentPicture(CMainFrame &frame, bool cheatSheet);

// The print preview on the printer (CPrintPreviewDlg), and the print dialog
// it asks, through the window's execDialog (tests answer them): landscape to
// begin with, then the page size and orientation last printed; the keyboard
// fits the page's width, the cheat sheet follows on the next pages. The
// pages printed are those the print dialog asks for; the document says it
// was made by Morva.
void printKeyboard(CMainFrame &frame);

// The file asked for (PDF, SVG or PNG by the type chosen), its choices
// asked (CExportPictureDlg), then written whole or not at all and said so.
void exportPicture(CMainFrame &frame);

} // namespace morva
