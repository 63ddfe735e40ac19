/*
 * Finds a place for a dialog that leaves the keyboard picture in view, and remembers where the
 * dialog is moved. placeOffKeyboard() prefers the saved position if it still lies on a screen, and
 * otherwise asks placeBesideKeyboard() for one. A MoveRecorder then writes later moves back under
 * the same setting, as the text "x y".
 */
#include "dialog_placement.h"

#include "platform/settings_store.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <climits>
#include <sstream>

namespace morva {

namespace {

// The rectangle moved the least to lie on the screen (its top-left corner
// wins where it is larger than the screen).
QRect ontoScreen(QRect r, const QRect &screen)
{
    // Left and top are corrected last, so they win: on a screen from 0 to 999, a 1200 wide
    // rectangle at 100 first moves to -200, then to 0.
    if (r.right() > screen.right())
        r.moveRight(screen.right());
    if (r.bottom() > screen.bottom())
        r.moveBottom(screen.bottom());
    if (r.left() < screen.left())
        r.moveLeft(screen.left());
    if (r.top() < screen.top())
        r.moveTop(screen.top());
    return r;
}

long long area(const QRect &r) { return r.isEmpty() ? 0 : static_cast<long long>(r.width()) * r.height(); }

} // namespace

QPoint placeBesideKeyboard(const QRect &mainWindow, const QRect &keyboard, const QSize &dialog, const QRect &screen,
                           const QRect &cap)
{
    constexpr int gap = 4;
    // In order of preference. QRect::right() is the last pixel inside, hence the + 1: a window at
    // 100, 800 wide, ends at 899 and the dialog starts at 904.
    const QPoint candidates[] = {
        {mainWindow.right() + 1 + gap, mainWindow.top()},
        {mainWindow.left() - gap - dialog.width(), mainWindow.top()},
        {mainWindow.left(), keyboard.bottom() + 1 + gap},
        {mainWindow.left(), mainWindow.top() - gap - dialog.height()},
        // A screen too small for the window and the dialog side by side.
        {screen.right() + 1 - dialog.width(), screen.bottom() + 1 - dialog.height()},
        {screen.left(), screen.bottom() + 1 - dialog.height()},
        {screen.right() + 1 - dialog.width(), screen.top()},
        {screen.left(), screen.top()},
    };
    QPoint best = candidates[0];
    long long bestCover = LLONG_MAX;
    bool bestHidesCap = true;
    for (const QPoint &corner : candidates) {
        const QRect wanted(corner, dialog);
        // The first corner that fits without shifting and clears the keyboard wins at once; the
        // others are pushed onto the screen and compared.
        if (screen.contains(wanted) && !wanted.intersects(keyboard))
            return corner;
        const QRect placed = ontoScreen(wanted, screen);
        const long long cover = area(placed.intersected(keyboard));
        const bool hidesCap = placed.intersects(cap);
        // Leaving the cap visible outranks the covered area: 5000 pixels beside the cap beat 100
        // over it. Ties keep the earlier candidate, and the starting values let the first one in.
        if ((bestHidesCap && !hidesCap) || (hidesCap == bestHidesCap && cover < bestCover)) {
            bestCover = cover;
            bestHidesCap = hidesCap;
            best = placed.topLeft();
        }
    }
    return best;
}

std::string positionSetting(const QPoint &position)
{
    return std::to_string(position.x()) + ' ' + std::to_string(position.y());
}

std::optional<QPoint> positionFromSetting(const std::string &value)
{
    std::istringstream in(value);
    int x = 0, y = 0;
    if (!(in >> x >> y))
        return std::nullopt;
    in >> std::ws;
    // Only blanks may follow the numbers: "12 34 " passes, "12 34x" does not. The test is eof()
    // because std::ws can set the fail bit when the text has already ended.
    if (!in.eof())
        return std::nullopt;
    return QPoint(x, y);
}

MoveRecorder::MoveRecorder(QWidget *window, std::function<void(const QPoint &)> moved)
    : QObject(window), m_window(window), m_moved(std::move(moved))
{
    window->installEventFilter(this);
}

bool MoveRecorder::eventFilter(QObject *watched, QEvent *event)
{
    // Moves of a hidden window are not recorded, nor is a repeat of the last known position.
    if (watched == m_window && event->type() == QEvent::Move && m_window->isVisible()) {
        const QPoint position = m_window->pos();
        if (position != m_placed) {
            m_placed = position;
            m_moved(position);
        }
    }
    return false;
}

void placeOffKeyboard(QWidget &dialog, const QWidget &window, const QRect &keyboard, const QRect &cap,
                      SettingsStore *settings, const std::string &setting)
{
    dialog.adjustSize();
    // The size is needed before the position, since the candidates to the left and above subtract
    // it.
    const QSize size = dialog.frameGeometry().size().expandedTo(dialog.size());
    std::optional<QPoint> position;
    if (settings) {
        if (auto saved = settings->value(setting))
            position = positionFromSetting(*saved);
    }
    // The middle of the top edge must be on a screen, or the dialog could open out of reach, for
    // example after a monitor was removed.
    if (position && !QGuiApplication::screenAt(*position + QPoint(size.width() / 2, 0)))
        position.reset();
    if (!position) {
        const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        position = placeBesideKeyboard(window.frameGeometry(), keyboard, size,
                                       screen ? screen->availableGeometry() : QRect(QPoint(), size), cap);
    }
    dialog.move(*position);
    // The recorder is the dialog's child and lives as long as it does, so the settings store must
    // outlast the dialog; the setting's name is copied.
    auto *recorder = new MoveRecorder(&dialog, [settings, setting](const QPoint &moved) {
        if (settings)
            settings->setValue(setting, positionSetting(moved));
    });
    // Comes after move(), so that the recorder starts from the position given here.
    recorder->placedAt(dialog.pos());
}

} // namespace morva
