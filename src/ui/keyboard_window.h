#pragma once
// The main window as it stands before the full frame: the keyboard drawn as
// its outlines with their captions, the title, and the version in the
// status bar.
#include <QMainWindow>

namespace morva {

class CMorvaApp;

class KeyboardWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit KeyboardWindow(CMorvaApp &app);

protected:
    bool event(QEvent *e) override;

private:
    void updateStatusText();
    CMorvaApp &m_app;
};

// "a.b.c.d" of the program, or empty.
QString programFileVersion();

} // namespace morva
