// The edit history keeps whole states, so it drops its oldest steps once
// they hold more than its byte budget; what it keeps still undoes and redoes
// exactly, and a saved state that fell off is no longer "clean".
#include "document/edit_history.h"

#include <QTest>

using namespace morva;

namespace {

// A state that holds about `bytes` of text and says which one it is.
EditState stateOf(int which, size_t bytes = 1000)
{
    EditState state;
    state.keyboard.settings.name = std::to_string(which);
    state.keyboard.settings.description.assign(bytes, 'x');
    return state;
}

int whichOf(const EditState &state) { return std::stoi(state.keyboard.settings.name); }

// The history after `steps` edits from state 0 to state `steps`, limited to
// about `fits` states of 1000 bytes.
struct Edited {
    Edited(int steps, size_t fits, std::optional<int> savedAt = std::nullopt)
    {
        history.setByteLimit(fits * (approximateBytes(stateOf(0).keyboard)) + 10);
        if (savedAt == 0)
            history.markClean();
        for (int i = 0; i < steps; ++i) {
            history.record(1, std::string(), stateOf(i));
            if (savedAt == i + 1)
                history.markClean();
        }
        current = steps;
    }
    // Undoes as far as the history goes; the states it went back through.
    std::vector<int> undoAll()
    {
        std::vector<int> seen;
        while (history.canUndo()) {
            current = whichOf(history.undo(stateOf(current)));
            seen.push_back(current);
        }
        return seen;
    }
    EditHistory history;
    int current = 0;
};

} // namespace

class TestEditHistoryLimit : public QObject {
    Q_OBJECT
private slots:
    void theOldestStepsAreDropped_data();
    void theOldestStepsAreDropped();
    void whatIsKeptRedoesExactly();
    void aSavedStateThatFellOffIsNotClean();
};

void TestEditHistoryLimit::theOldestStepsAreDropped_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("fits");
    QTest::addColumn<std::vector<int>>("undoneTo");
    QTest::newRow("within the budget") << 3 << 5 << std::vector<int>{2, 1, 0};
    QTest::newRow("over it: the newest kept") << 10 << 3 << std::vector<int>{9, 8, 7};
    // A single step larger than the budget still undoes.
    QTest::newRow("the last step always kept") << 4 << 0 << std::vector<int>{3};
}

void TestEditHistoryLimit::theOldestStepsAreDropped()
{
    QFETCH(int, steps);
    QFETCH(int, fits);
    QFETCH(std::vector<int>, undoneTo);
    Edited e(steps, static_cast<size_t>(fits));
    QCOMPARE(e.undoAll(), undoneTo);
}

void TestEditHistoryLimit::whatIsKeptRedoesExactly()
{
    Edited e(10, 3);
    e.undoAll();
    // The states Undo kept come back in order, up to the last edit.
    std::vector<int> redone;
    while (e.history.canRedo())
        redone.push_back(whichOf(e.history.redo()));
    QCOMPARE(redone, (std::vector<int>{8, 9, 10}));
}

void TestEditHistoryLimit::aSavedStateThatFellOffIsNotClean()
{
    // Saved after the 8th of 10 edits: still reachable, and clean there.
    Edited kept(10, 3, 8);
    QVERIFY(!kept.history.isClean());
    kept.history.undo(stateOf(10));
    kept.history.undo(stateOf(9));
    QVERIFY(kept.history.isClean());

    // Saved before the first edit: that state was dropped, and no state
    // the history can reach is the saved one.
    Edited dropped(10, 3, 0);
    dropped.undoAll();
    QCOMPARE(dropped.current, 7);
    QVERIFY(!dropped.history.isClean());
}

QTEST_GUILESS_MAIN(TestEditHistoryLimit)
#include "tst_edit_history_limit.moc"
