#pragma once
// A picture of the keyboard as the bytes of a file: a PDF of pages (the
// keyboard, then the cheat sheet), or one tall SVG or PNG. Text stays text
// in the PDF and the SVG; the PNG has the resolution asked for, 96 dots to
// the inch drawing the keyboard as the editor shows it at 100 %.
#include <QPageSize>

#include <optional>
#include <string>

namespace morva {

class KeyboardPicture;

enum class PictureFormat { Pdf, Svg, Png };

// The format a file's name asks for by its extension, in any case; none
// for another.
std::optional<PictureFormat> pictureFormatOf(const std::string &path);

inline constexpr int kPictureDpi = 96; // a PNG drawn as the editor draws at 100 %
inline constexpr int kSmallestPictureDpi = 24, kLargestPictureDpi = 600;

// The page sizes offered for a PDF and a printer, the first the default.
inline constexpr QPageSize::PageSizeId kPicturePageSizes[] = {QPageSize::A4, QPageSize::Letter};

struct PictureFileOptions {
    int dpi = kPictureDpi;                        // PNG
    QPageSize::PageSizeId page = QPageSize::A4;   // PDF, landscape
};

// The file's bytes; false with why, in the picture's language, when the
// picture cannot be made (a PNG too large to hold).
bool pictureFile(const KeyboardPicture &picture, PictureFormat format, const PictureFileOptions &options,
                 std::string &bytes, std::string &why);

// The margins of a PDF's pages, in millimetres.
inline constexpr double kPageMarginMillimetres = 12;

} // namespace morva
