#pragma once
// KeyPicker: the keys of the keyboard as a list to choose from, one a row,
// by what its cap shows, what its columns type and the desktop's name for
// it, with a Find field that keeps the rows that match (a character, a
// keysym name, a key name, a scan code). Go to Key and Swap Keys choose
// their keys with it.
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

namespace morva {

class CMorvaApp;
class CMorvaView;

class KeyPicker : public QWidget {
    Q_OBJECT
public:
    // listLabel: the list's label with its mnemonic; several: more than one
    // row may be chosen; without: a key left out of the list (-1 none).
    KeyPicker(CMorvaApp &app, CMorvaView &view, const QString &listLabel, bool several, int without = -1,
              QWidget *parent = nullptr);

    QLineEdit *findField() const { return m_find; }
    QListWidget *list() const { return m_list; }
    QLabel *status() const { return m_status; }
    // The scan codes of the chosen rows, the current one first.
    std::vector<int> chosenKeys() const;
    // Makes the key's row the current one.
    void choose(int scanCode);

signals:
    // Whether any row matches what Find holds.
    void matchesChanged(bool any);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filter();
    CMorvaApp &m_app;
    QLineEdit *m_find;
    QListWidget *m_list;
    QLabel *m_status;
};

} // namespace morva
