#include "file_commands.h"

#include "app/morva_app.h"
#include "platform/string_ids.h"
#include "view/dialogs/layout_dialogs.h"
#include "view/frame/main_frame.h"
#include "view/frame/recent_files.h"

#include <QDialog>

namespace morva {

FileCommands::FileCommands(CMainFrame &frame, CMorvaApp &app, RecentFiles &recent)
    : m_frame(frame), m_app(app), m_recent(recent)
{
}

void FileCommands::fileNew()
{
    CMorvaDoc &doc = *m_app.document();
    // Comes before the template question, so stopping here or cancelling there leaves the document
    // unreplaced.
    if (!doc.SaveModified())
        return;
    MessageAnswer answer = m_app.services().messages->show(
        messageById(sid::NewFromTemplate, MessageIcon::Question, {}, MessageButtons::YesNoCancel, sid::NewFromTemplate));
    if (answer == MessageAnswer::Cancel)
        return;
    if (answer == MessageAnswer::No) {
        doc.newEmptyKeyboard();
        m_frame.initialUpdate();
        return;
    }
    const std::string chosen = chooseLayoutTemplate();
    // An empty name means the chooser was not accepted; the document has not been touched yet.
    if (chosen.empty())
        return;
    doc.newFromLayoutTemplate(chosen);
    m_frame.initialUpdate();
}

std::string FileCommands::chooseLayoutTemplate(const std::string &preselected, const std::string &note)
{
    CAvtempl chooser(m_app, &m_frame);
    if (!preselected.empty())
        chooser.preselect(preselected, note);
    return m_frame.execDialog(chooser) == QDialog::Accepted ? chooser.m_chosen : std::string();
}

bool FileCommands::openKeyboard(const std::string &path)
{
    CMorvaDoc &doc = *m_app.document();
    if (!doc.SaveModified())
        return false;
    bool opened = doc.OnOpenDocument(path);
    if (opened) {
        doc.SetPathName(path);
        m_recent.add(path);
    }
    // Runs after a failed open too, while the path and the recent files change only after a
    // successful one.
    m_frame.initialUpdate();
    return opened;
}

void FileCommands::fileOpen()
{
    std::string name;
    if (!m_app.DoPromptFileName(name, sid::OpenTitle, PromptFileMustExist | PromptHideReadOnly, true))
        return;
    openKeyboard(name);
}

void FileCommands::saved()
{
    CMorvaDoc &doc = *m_app.document();
    m_recent.add(doc.GetPathName());
    m_frame.say(sid::StatusSaved, {doc.GetPathName()});
}

} // namespace morva
