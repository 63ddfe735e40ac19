#pragma once
// CPropSh: the two-page compose wizard: the trigger (CBuildPp), then the
// binding it produces (CXsymPp). It refuses a trigger that another sequence
// uses and offers help for the page on view; it stores nothing itself.
#include <QWizard>

#include <string>

namespace morva {

class CBuildPp;
class CMorvaApp;
class ComposeList;
class CXsymPp;

class CPropSh : public QWizard {
    Q_OBJECT
public:
    CPropSh(CMorvaApp &app, const ComposeList &sequences, const QString &caption, QWidget *parent = nullptr);

    // Whether the trigger on the modifier page is the key text of another
    // sequence than the one being edited.
    bool IsTriggerUsed() const;
    uint32_t helpContext() const;

    CBuildPp *m_modifierPage;
    CXsymPp *m_keysymPage;
    bool m_isNew = true;
    int m_editIndex = -1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CMorvaApp &m_app;
    const ComposeList &m_sequences;
};

} // namespace morva
