#pragma once
// A physical keyboard as the web keyboard-layout editor (KLE) keeps it: an
// array of rows of keys, each key a legend text ("~\n`") preceded by an
// object of the properties that change from the key before ({"x": 0.5,
// "w": 1.25}), and optionally an object of the keyboard's own first. Read
// in both forms the editor gives: the downloaded JSON (read by Qt's JSON
// reader) and its "raw data", which leaves the outer brackets off and the
// property names unquoted (made strict JSON by kleStrictJson first). This
// is the file only; kle_import and kle_export make outlines of it.
#include <QString>

#include <array>
#include <string>
#include <vector>

namespace morva {

// The twelve places of a key's legends, as the editor numbers them once
// its alignment is undone.
enum KleLegend {
    KleTopLeft, KleTopCenter, KleTopRight, KleCenterLeft, KleCenter, KleCenterRight,
    KleBottomLeft, KleBottomCenter, KleBottomRight, KleFrontLeft, KleFrontCenter, KleFrontRight,
};

struct KleKey {
    // In key units (1 is a letter key), from the top left.
    double x = 0, y = 0, w = 1, h = 1;
    // The second rectangle of ISO Enter and stepped keys, from x and y.
    double x2 = 0, y2 = 0, w2 = 1, h2 = 1;
    // Rotation in degrees, clockwise, around (rx, ry).
    double r = 0, rx = 0, ry = 0;
    std::array<QString, 12> legends;
    bool stepped = false, decal = false, ghost = false;
};

struct KleKeyboard {
    QString name; // from the keyboard's own object
    std::vector<KleKey> keys;
};

// The raw data form as strict JSON: its property names quoted and, where
// its rows stand without the outer brackets, those added. Text already
// strict comes back as it is.
std::string kleStrictJson(const std::string &text);

// False, with why, for text that is neither form, or where a row holds
// something that is neither a key nor its properties.
bool readKle(const std::string &bytes, KleKeyboard &out, std::string &error);

// The downloaded JSON form, one row a line; each key's legends at the top
// and bottom, left and right, so that no alignment needs to be written.
std::string writeKle(const KleKeyboard &keyboard);

} // namespace morva
