#pragma once
// HelpWindow: the help viewer of the editor, a window over the help file.
#include "platform/help_viewer.h"

#include <QPointer>

class QDialog;
class QTextBrowser;

namespace morva {

// The help viewer: one modeless window showing a topic of the help file,
// with links between topics.
class HelpWindow : public HelpViewer {
public:
    ~HelpWindow() override;
    void showContext(const std::string &helpFilePath, uint32_t context) override;
    void quit() override;
    // The window, while it exists (for tests).
    QDialog *window() const { return m_window.data(); }

private:
    void showTopic(uint32_t context);
    QPointer<QDialog> m_window;
    QTextBrowser *m_browser = nullptr;
    std::string m_path;
};

} // namespace morva
