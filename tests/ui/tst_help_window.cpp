// The help window: usable over a modal dialog, and never the reason the
// program keeps running after its main window closed.
#include "ui/help_window.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>

using namespace morva;

class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    void helpAskedFromAModalDialogBelongsToIt();
    void helpDoesNotKeepTheProgramRunning();

private:
    std::string helpFile()
    {
        const QString path = m_dir.filePath("morva.hlp");
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("@topic 131216 Layout Name\n<p>Names</p>\n");
        return path.toStdString();
    }
    QTemporaryDir m_dir;
};

void TestHelpWindow::helpAskedFromAModalDialogBelongsToIt()
{
    HelpWindow help;
    help.showContext(helpFile(), 131216);
    QVERIFY(help.window());
    QCOMPARE(help.window()->parentWidget(), nullptr); // asked from the main window

    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    QTRY_COMPARE(QApplication::activeModalWidget(), &dialog);
    help.showContext(helpFile(), 131216);
    // A window of the modal dialog's own is not blocked by it.
    QCOMPARE(help.window()->parentWidget(), &dialog);
    QVERIFY(help.window()->isVisible());
    QVERIFY(help.window()->isWindow());
    dialog.close();
}

void TestHelpWindow::helpDoesNotKeepTheProgramRunning()
{
    HelpWindow help;
    help.showContext(helpFile(), 131216);
    QVERIFY(!help.window()->testAttribute(Qt::WA_QuitOnClose));
}

QTEST_MAIN(TestHelpWindow)
#include "tst_help_window.moc"
