#pragma once
// The lower row: CModx reads out the selected key in mapping mode; CModcap
// shows the selected outline's key in design mode and edits its caption.
#include <QWidget>

#include "view/widgets/text_width_cache.h"

#include <array>

class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace morva {

class CMorvaApp;
class CMorvaView;
class CRectTr;

// The read-out's fields by their control ids (their object names, which
// the help topics and tests use).
enum ReadoutField : int {
    // Mapping mode.
    FieldLabel = 1007,
    FieldColumn1 = 1019,
    FieldColumn2 = 1015,
    FieldColumn3 = 1016,
    FieldColumn4 = 1017,
    FieldModifiers = 1009,
    FieldKeyTitle = 1050,
    // Design mode.
    FieldScanCode = 1002,
    FieldKeyName = 1008,
    FieldCaption = 1004,
};

class CModx : public QWidget {
    Q_OBJECT
public:
    CModx(CMorvaApp &app, CMorvaView &view, QWidget *parent = nullptr);
    void onUpdate();
    // A field's text by its ReadoutField id.
    QString field(int control) const;
    QLabel *fieldLabel(int control) const;
    // Beside the keysym name of a column (1 to 4): the character it types.
    QLabel *characterLabel(int column) const { return m_characters[static_cast<size_t>(column - 1)]; }
    // The width the first column keeps whichever key is shown.
    int firstColumnWidth() const;
    // How often it was shown anew, for measuring refreshes.
    int updates() const { return m_updates; }

private:
    // Wide enough for the longest name, label and caption of the keyboard,
    // so the fields do not move from one key to the next.
    void fitFirstColumn();
    CMorvaApp &m_app;
    CMorvaView &m_view;
    std::array<QLabel *, 7> m_fields{};
    std::array<QLabel *, 4> m_characters{};
    QGridLayout *m_grid = nullptr;
    TextWidthCache m_widths;
    int m_updates = 0;
};

class CModcap : public QWidget {
    Q_OBJECT
public:
    CModcap(CMorvaApp &app, CMorvaView &view, QWidget *parent = nullptr);
    void onUpdate();
    void clearTexts();
    QString scanCodeText() const;
    QString keyNameText() const;
    QLineEdit *captionEdit() const { return m_caption; }
    // The selected outline's place and size in grid steps.
    enum Extent { Left, Top, Width, Height };
    QSpinBox *extentBox(Extent which) const { return m_extent[which]; }
    // How often it was shown anew, for measuring refreshes.
    int updates() const { return m_updates; }

signals:
    // A text for the status bar: why a typed place or size was refused.
    void statusText(const QString &text);

private:
    void captionEdited(const QString &text);
    void showExtent(const CRectTr *outline);
    void extentTyped(Extent which, int steps);
    CMorvaApp &m_app;
    CMorvaView &m_view;
    QLabel *m_scanCode;
    QLabel *m_keyName;
    QLineEdit *m_caption;
    std::array<QSpinBox *, 4> m_extent{};
    bool m_refreshing = false;
    int m_updates = 0;
};

} // namespace morva
