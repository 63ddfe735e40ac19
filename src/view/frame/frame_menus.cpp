#include "frame_menus.h"

#include "app/morva_app.h"
#include "document/morva_doc.h"
#include "platform/string_ids.h"
#include "view/frame/command_ids.h"
#include "view/frame/command_table.h"
#include "view/widgets/mnemonic_text.h"
#include "view/widgets/xpm_image.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace morva {

namespace {
// Toolbars by mode: command id and image, 0 for a separator.
struct ToolButton {
    int id;
    int image;
};
// The toolbar's pictures of Undo and Redo are the style's arrows.
constexpr int kUndoImage = -1, kRedoImage = -2;
// The order here is the order on the toolbar. An image of zero or more is a cell of the toolbar
// picture; the negative ones select a style icon instead.
const ToolButton kMappingTools[] = {{cmd::MappingMode, 0}, {cmd::DesignMode, 1}, {0, 0}, {cmd::FileOpen, 3},
                                    {cmd::FileNew, 2},     {cmd::FileSave, 4},   {0, 0}, {cmd::EditUndo, kUndoImage},
                                    {cmd::EditRedo, kRedoImage}, {0, 0}, {cmd::Macros, 5},
                                    {cmd::ComposeSequences, 6}, {cmd::KeysymDialog, 12}, {0, 0}, {cmd::HelpIndex, 7}};
const ToolButton kDesignTools[] = {{cmd::MappingMode, 0}, {cmd::DesignMode, 1}, {0, 0}, {cmd::EditUndo, kUndoImage},
                                   {cmd::EditRedo, kRedoImage}, {0, 0}, {cmd::NewOutline, 8},
                                   {cmd::DeleteOutline, 9}, {cmd::ArrowMove, 10}, {0, 0}, {cmd::GridStep, 11},
                                   {0, 0}, {cmd::HelpIndex, 7}};
} // namespace

FrameMenus::FrameMenus(CMorvaApp &app, CommandTable &commands, QMainWindow &window, QToolBar &toolBar)
    : m_app(app), m_commands(commands), m_window(window), m_toolBar(toolBar)
{
    // An unreadable picture leaves a null pixmap, and showTools() then sets no icon from it.
    m_toolImages = QPixmap::fromImage(xpmImage(app.m_resources.resource("toolbar128.xpm")));
    // Drawn at twice the size for scaled screens; the icon picks the image
    // nearest the pixels it needs.
    m_toolImages2x = QPixmap::fromImage(xpmImage(app.m_resources.resource("toolbar128x2.xpm")));
}

void FrameMenus::fillMenu(QMenu &menu, const QJsonArray &items, std::vector<RecentFiles::Place> &recentPlaces)
{
    bool recentBefore = false; // the next entry follows the recent files
    for (const QJsonValue &v : items) {
        const QJsonObject item = v.toObject();
        QAction *added = nullptr;
        if (item.value("separator").toBool()) {
            added = menu.addSeparator();
        } else if (item.value("mru").toBool()) {
            recentPlaces.emplace_back(&menu, nullptr);
            recentBefore = true;
        } else if (item.contains("items")) {
            // A submenu ("Show Layer").
            QMenu *sub = menu.addMenu(item.value("title").toString());
            sub->setAccessibleName(withoutMnemonic(sub->title()));
            sub->setToolTipsVisible(true);
            fillMenu(*sub, item.value("items").toArray(), recentPlaces);
            if (sub->actions().isEmpty())
                menu.removeAction(sub->menuAction()); // none of its commands is there
            else
                added = sub->menuAction();
        } else if (QAction *a = m_commands.action(item.value("id").toInt())) {
            // Commands whose dialogs the program does not have yet are left out.
            a->setText(item.value("text").toString());
            // Qt's own tool tip would keep a mnemonic written after
            // the words ("保存(S)"); the tip is the plain words.
            QString tip = withoutMnemonic(a->text());
            if (tip.endsWith(QLatin1String("...")))
                tip.chop(3);
            m_commands.setTip(item.value("id").toInt(), tip);
            menu.addAction(a);
            added = a;
        }
        if (added && recentBefore) {
            recentPlaces.back().second = added;
            recentBefore = false;
        }
    }
}

std::vector<RecentFiles::Place> FrameMenus::build()
{
    const QJsonObject all = QJsonDocument::fromJson(m_app.m_resources.resource("menus.json")).object();
    const QJsonObject tips = all.value("tooltips").toObject();
    std::vector<RecentFiles::Place> recentPlaces;
    for (const QString &menuId : {QStringLiteral("128"), QStringLiteral("139")}) {
        std::vector<QMenu *> &menus = menuId == "128" ? m_mappingMenus : m_designMenus;
        for (const QJsonValue &m : all.value(menuId).toArray()) {
            auto *menu = new QMenu(m.toObject().value("title").toString(), &m_window);
            fillMenu(*menu, m.toObject().value("items").toArray(), recentPlaces);
            menus.push_back(menu);
        }
    }
    for (auto it = tips.begin(); it != tips.end(); ++it) {
        if (m_commands.action(it.key().toInt()))
            m_commands.setTip(it.key().toInt(), withoutMnemonic(it.value().toString()));
    }
    for (QMenu *menu : m_mappingMenus)
        menu->setToolTipsVisible(true);
    return recentPlaces;
}

void FrameMenus::showMenus(bool design)
{
    QMenuBar *bar = m_window.menuBar();
    // Takes the menus off the bar without deleting them, so they can be shown again after the next
    // switch.
    bar->clear();
    for (QMenu *m : design ? m_designMenus : m_mappingMenus)
        bar->addMenu(m);
}

void FrameMenus::showTools(bool design)
{
    // The toolbar only hides the buttons of the actions it drops and
    // deletes them later; until then assistive technology would list each
    // button twice. They go at once.
    std::vector<QWidget *> dropped;
    for (QAction *a : m_toolBar.actions()) {
        if (QWidget *button = m_toolBar.widgetForAction(a))
            dropped.push_back(button);
    }
    m_toolBar.clear();
    for (QWidget *button : dropped)
        delete button;
    // A separator stands only between two groups of buttons: where the
    // commands of a group are left out, its separators go with them.
    bool separatorWanted = false;
    auto add = [this, &separatorWanted](const ToolButton &b) {
        if (b.id == 0) {
            separatorWanted = !m_toolBar.actions().isEmpty();
            return;
        }
        QAction *a = m_commands.action(b.id);
        if (!a)
            return;
        if (separatorWanted)
            m_toolBar.addSeparator();
        separatorWanted = false;
        if (b.image < 0) {
            a->setIcon(m_window.style()->standardIcon(b.image == kUndoImage ? QStyle::SP_ArrowBack : QStyle::SP_ArrowForward));
        } else if (!m_toolImages.isNull()) {
            QIcon icon(m_toolImages.copy(b.image * 16, 0, 16, 16));
            if (!m_toolImages2x.isNull())
                icon.addPixmap(m_toolImages2x.copy(b.image * 32, 0, 32, 32));
            a->setIcon(icon);
        }
        m_toolBar.addAction(a);
        // Reachable with Tab, from the keyboard view with Ctrl+Tab.
        if (QWidget *button = m_toolBar.widgetForAction(a))
            button->setFocusPolicy(Qt::TabFocus);
    };
    if (design) {
        for (const ToolButton &b : kDesignTools)
            add(b);
    } else {
        for (const ToolButton &b : kMappingTools)
            add(b);
    }
    m_commands.update();
}

void FrameMenus::nameUndoSteps()
{
    const CMorvaDoc *doc = m_app.document();
    const StringTable *strings = m_app.services().strings;
    // Without a document or a string table the entries keep the text they have.
    if (!doc || !strings)
        return;
    auto name = [&](int commandId, int stepId, int withStep, int withoutStep) {
        QAction *a = m_commands.action(commandId);
        // A step id of 0 means there is no step to name and selects the fixed text; any other id
        // has its text put into the withStep format.
        const QString shown = QString::fromLocal8Bit(stepId ? strings->format(withStep, {strings->text(stepId)})
                                                            : strings->text(withoutStep));
        // An unchanged text is not set again, so repeated calls leave the action alone.
        if (a && a->text() != shown)
            a->setText(shown);
    };
    name(cmd::EditUndo, doc->undoNameId(), sid::UndoStep, sid::UndoNothing);
    name(cmd::EditRedo, doc->redoNameId(), sid::RedoStep, sid::RedoNothing);
}

void FrameMenus::openFirstMenu()
{
    // The bar holds the menus of the mode last shown, so the first one depends on the mode; an
    // empty bar opens nothing.
    const QList<QAction *> menus = m_window.menuBar()->actions();
    if (!menus.isEmpty())
        m_window.menuBar()->setActiveAction(menus.first());
}

} // namespace morva
