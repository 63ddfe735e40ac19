#pragma once
// CKeyCaptureDlg: a small modeless window that captures the next physical
// key pressed in it (Alt, Tab and Escape included), names it through the
// key-name service, reports it and closes. CFirstKey and CSecKey capture the
// first and second key of a compose sequence. A modifier (Shift, Ctrl, Alt,
// ...) is captured when it is released alone; held with another key, that
// key is captured. Escape with Ctrl held, which is no key of the keyboard,
// and the Cancel button (for the mouse; it never takes the focus, so no key
// presses it) close the window without a capture.
#include <QDialog>

#include <string>

namespace morva {

class CMorvaApp;

class CKeyCaptureDlg : public QDialog {
    Q_OBJECT
public:
    CKeyCaptureDlg(CMorvaApp &app, int titleId, int promptId, QWidget *parent);

    // Shows the window unless it is open already.
    void openCapture();

    bool m_open = false;
    int m_scanCode = 0;     // bits 0-7 the scan code, bit 8 an extended key
    std::string m_keyName;  // " " for a key without a name

    // Takes a key as the window would from a key event.
    void capture(int scanCode);

signals:
    // A key was captured; the fields hold it for the length of the call.
    void captured();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    CMorvaApp &m_app;
    int m_pendingModifier = -1; // scan code of a modifier pressed alone, -1 none
};

class CFirstKey : public CKeyCaptureDlg {
    Q_OBJECT
public:
    CFirstKey(CMorvaApp &app, QWidget *parent);
};

class CSecKey : public CKeyCaptureDlg {
    Q_OBJECT
public:
    CSecKey(CMorvaApp &app, QWidget *parent);
};

} // namespace morva
