#pragma once
// Where the keysym dialog opens: beside the main window or below the
// keyboard, so that it covers no key cap where the screen allows, and the
// place the user moved it to, kept as a setting.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace morva {

class SettingsStore;

// The dialog's top-left corner, in the screen's coordinates. Tried in order:
// right of the main window, left of it, below the keyboard, above the main
// window, then the screen's corners; the first that lies on the screen and
// off the keyboard wins. When none does, the one covering the least of the
// keyboard, moved onto the screen, that leaves the cap the dialog edits
// (in the screen's coordinates; empty for none) in sight, where one does.
QPoint placeBesideKeyboard(const QRect &mainWindow, const QRect &keyboard, const QSize &dialog, const QRect &screen,
                           const QRect &cap = QRect());

// A remembered place as the setting holds it ("x y"), and back; nothing for
// a value that is not two whole numbers.
std::string positionSetting(const QPoint &position);
std::optional<QPoint> positionFromSetting(const std::string &value);

// Tells where a shown window was moved to, except to where the program
// itself put it last (placedAt).
class MoveRecorder : public QObject {
public:
    MoveRecorder(QWidget *window, std::function<void(const QPoint &)> moved);
    void placedAt(const QPoint &position) { m_placed = position; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void(const QPoint &)> m_moved;
    std::optional<QPoint> m_placed;
};

// Shows the dialog where the user last moved it (kept in the setting), while
// that lies on a screen; else beside the window, off the keyboard's shown
// part (both in the screen's coordinates). Where the user moves it next is
// kept in the setting.
void placeOffKeyboard(QWidget &dialog, const QWidget &window, const QRect &keyboard, const QRect &cap,
                      SettingsStore *settings, const std::string &setting);

} // namespace morva
