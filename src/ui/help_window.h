#pragma once
// HelpWindow: the help viewer of the editor, a window over the help file.
#include "platform/help_viewer.h"
#include "platform/services.h"

#include <QPointer>

class QDialog;
class QTextBrowser;

namespace morva {

// The help viewer: one modeless window showing a topic of the help file,
// with links between topics.
class HelpWindow : public HelpViewer {
public:
    // The window's own texts come from the services' bundle once one is loaded.
    explicit HelpWindow(const Services *services = nullptr) : m_services(services) {}
    ~HelpWindow() override;
    void showContext(const std::string &helpFilePath, uint32_t context) override;
    void quit() override;
    // The window, while it exists (for tests).
    QDialog *window() const { return m_window.data(); }

private:
    void showTopic(uint32_t context);
    std::string text(int id, const std::vector<std::string> &args, const char *fallback) const;
    const Services *m_services;
    QPointer<QDialog> m_window;
    QTextBrowser *m_browser = nullptr;
    std::string m_path;
};

} // namespace morva
