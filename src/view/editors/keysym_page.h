#pragma once
// CXsymPp: the second page of the compose wizard: the binding editor on the
// binding the sequence produces. CommitBinding() builds the binding and its
// text once the wizard finished.
#include "binding/xsym.h"

#include <QWizardPage>

namespace morva {

class CBindingEditor;
class CMorvaApp;

class CXsymPp : public QWizardPage {
    Q_OBJECT
public:
    explicit CXsymPp(CMorvaApp &app, QWidget *parent = nullptr);

    void CommitBinding();
    CBindingEditor *editor() const { return m_editor; }

    CXsym m_binding;           // shown when the page is first entered
    std::string m_bindingText; // set by CommitBinding

    void initializePage() override;
    // Back keeps what the user did: the fields go into m_binding, the
    // controls stay as they are.
    void cleanupPage() override;
    // Finish waits for a column entry the user typed to be accepted, and
    // for a binding that produces something.
    bool validatePage() override;

private:
    CMorvaApp &m_app;
    CBindingEditor *m_editor;
    bool m_loaded = false;
};

} // namespace morva
