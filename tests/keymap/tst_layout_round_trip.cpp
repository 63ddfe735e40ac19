// Real desktop layouts of xkeyboard-config through every road out of the
// editor, each compared key by key and level by level through libxkbcommon
// with libxkbcommon's own compile of the original: the import (the
// keyboard's four columns on the layout template the layout needs), the
// installed layout (alone, and as the second layout of "us" with the
// desktop's options) and the XKB export. What typing cannot show the same
// is one of the differences the user guide's table lists, named below.
#include "support/xkb_owned.h"
#include "keymap/template_choice.h"
#include "keymap/x_apply.h"
#include "keymap/xkb_export.h"
#include "keymap/xkb_install.h"
#include "platform/x_scan_codes.h"
#include "support/test_services.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <xkbcommon/xkbcommon.h>

#if defined(__SANITIZE_ADDRESS__)
#define MORVA_LEAK_CHECKED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVA_LEAK_CHECKED
#endif
#endif
#ifdef MORVA_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#include <functional>
#include <memory>

using namespace morva;

namespace {

using test::Owned;

constexpr uint32_t kLeftShift = 50, kLeftAlt = 64, kNumLock = 77, kRightAlt = 108;

// A keymap with its own context: the context reads $XDG_CONFIG_HOME when
// it is made, so each one sees the layouts installed before it.
struct Keymap {
    Owned<xkb_context> context;
    Owned<xkb_keymap> keymap;
    explicit operator bool() const { return bool(keymap); }
};

Keymap fromNames(const std::string &layout, const std::string &variant, const std::string &options)
{
    Keymap k{Owned<xkb_context>(xkb_context_new(XKB_CONTEXT_NO_FLAGS)), nullptr};
    xkb_context_set_log_level(k.context.get(), XKB_LOG_LEVEL_CRITICAL);
    const xkb_rule_names names{"evdev", "pc105", layout.c_str(), variant.c_str(), options.c_str()};
    k.keymap.reset(xkb_keymap_new_from_names(k.context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    return k;
}

Keymap fromText(const std::string &text)
{
    Keymap k{Owned<xkb_context>(xkb_context_new(XKB_CONTEXT_NO_FLAGS)), nullptr};
    xkb_context_set_log_level(k.context.get(), XKB_LOG_LEVEL_CRITICAL);
    k.keymap.reset(xkb_keymap_new_from_string(k.context.get(), text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                              XKB_KEYMAP_COMPILE_NO_FLAGS));
    return k;
}

// The installed layout of a keyboard with two groups as the second of "us".
// libxkbcommon 1.5 loses a level array of each key whose second group that
// include drops; the leak checker is told to pass over this one compile
// (its stacks stop at the library, which has no frame pointers, so no
// suppression could name it).
Keymap secondLayoutOfTwoGroups(const std::string &options)
{
#ifdef MORVA_LEAK_CHECKED
    __lsan::ScopedDisabler librarysOwnLoss;
#endif
    return fromNames("us,morva_test", "", options);
}

// Where a user types: the keys held, after the taps that come first (Num
// Lock, a group switch).
struct Place {
    std::string name;
    std::vector<uint32_t> taps; // each pressed and let go, in order
    std::vector<uint32_t> held;
};

// Shift+Alt, as grp:alt_shift_toggle switches the group: Shift pressed
// first, which every keymap here takes (the four-column model has no
// PC_ALT_LEVEL2 Shift key).
void switchGroup(xkb_state *state)
{
    xkb_state_update_key(state, kLeftShift, XKB_KEY_DOWN);
    xkb_state_update_key(state, kLeftAlt, XKB_KEY_DOWN);
    xkb_state_update_key(state, kLeftAlt, XKB_KEY_UP);
    xkb_state_update_key(state, kLeftShift, XKB_KEY_UP);
}

struct Typed {
    uint32_t keysym = 0;
    xkb_layout_index_t group = 0;
};

Typed typedAt(xkb_keymap *keymap, const Place &place, uint32_t keycode, int groupSwitches)
{
    Owned<xkb_state> state(xkb_state_new(keymap));
    for (int i = 0; i < groupSwitches; ++i)
        switchGroup(state.get());
    for (uint32_t tap : place.taps) {
        xkb_state_update_key(state.get(), tap, XKB_KEY_DOWN);
        xkb_state_update_key(state.get(), tap, XKB_KEY_UP);
    }
    for (uint32_t held : place.held)
        xkb_state_update_key(state.get(), held, XKB_KEY_DOWN);
    return {xkb_state_key_get_one_sym(state.get(), keycode),
            xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE)};
}

std::string keysymName(uint32_t keysym)
{
    char name[64];
    return xkb_keysym_get_name(keysym, name, sizeof name) > 0 ? name : "0x" + QString::number(keysym, 16).toStdString();
}

struct Difference {
    std::string road, place, key;
    uint32_t keycode = 0;
    uint32_t original = 0, got = 0;
    const XKey *onKeyboard = nullptr;
    const XKeymap *keyboard = nullptr;
};

// The differences the user guide's table of what the four-column model
// keeps lists as compared, each by the first words of its row.
struct KnownDifference {
    const char *line;
    std::function<bool(const Difference &)> matches;
};

bool isAltGrKey(uint32_t keysym) { return keysym == 0xfe03 || keysym == 0xff7e; } // ISO_Level3_Shift, Mode_switch

const std::vector<KnownDifference> &knownDifferences()
{
    static const std::vector<KnownDifference> known = {
        {"the AltGr key, ISO_Level3_Shift",
         [](const Difference &d) { return isAltGrKey(d.original) && isAltGrKey(d.got); }},
        {"a level the layout leaves empty",
         [](const Difference &d) { return d.original == 0 && d.place == "Shift+AltGr"; }},
        // What X makes of the file alone; the install and the export give it back.
        {"the keypad's Shift with Num Lock off",
         [](const Difference &d) {
             return d.road.rfind("import", 0) == 0 && d.place.find("Shift") != std::string::npos
                    && isKeypadMotionKeysym(d.onKeyboard->columns[0].value);
         }},
        {"second levels from Alt or Ctrl",
         [](const Difference &d) {
             return d.road.rfind("import", 0) == 0 && d.place.find("Shift") != std::string::npos
                    && pcLevelTwoType(*d.keyboard, d.onKeyboard->columns[0].value, d.onKeyboard->columns[1].value);
         }},
    };
    return known;
}

} // namespace

class TestLayoutRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void everyRoadTypesWhatTheLayoutTypes_data();
    void everyRoadTypesWhatTheLayoutTypes();
};

void TestLayoutRoundTrip::everyRoadTypesWhatTheLayoutTypes_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("layoutTemplate"); // the one the import chooses
    QTest::addColumn<bool>("twoGroups");         // reached by grp:alt_shift_toggle
    QTest::newRow("us") << "us" << "" << "" << "pc105" << false;
    QTest::newRow("de") << "de" << "" << "" << "pc105" << false;
    QTest::newRow("fr") << "fr" << "" << "" << "pc105" << false;
    QTest::newRow("fr(bepo)") << "fr" << "bepo" << "" << "pc105" << false;
    QTest::newRow("fr(oss)") << "fr" << "oss" << "" << "pc105" << false;
    QTest::newRow("de(neo)") << "de" << "neo" << "" << "pc105" << false;
    QTest::newRow("ru") << "ru" << "" << "" << "pc105" << false;
    QTest::newRow("jp") << "jp" << "" << "" << "jp106" << false;
    QTest::newRow("br") << "br" << "" << "" << "abnt2" << false;
    QTest::newRow("us,ru") << "us,ru" << "" << "grp:alt_shift_toggle" << "pc105" << true;
}

void TestLayoutRoundTrip::everyRoadTypesWhatTheLayoutTypes()
{
    QFETCH(QString, layout);
    QFETCH(QString, variant);
    QFETCH(QString, options);
    QFETCH(QString, layoutTemplate);
    QFETCH(bool, twoGroups);
    const XkbLayoutChoice choice{layout.toStdString(), variant.toStdString(), options.toStdString()};

    test::TestApp app;
    for (const char *name : {"pc105.kbt", "jp106.kbt", "abnt2.kbt"}) {
        QFile f(QString(MORVA_DATA_DIR "/") + name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        app.write(name, f.readAll().toStdString());
    }
    std::vector<OwnKey> own;
    std::string error;
    QVERIFY2(ownKeysOf(choice, own, error), error.c_str());
    QCOMPARE(QString::fromStdString(neededTemplate(own, app.dir())), layoutTemplate);
    XKeyboardState state;
    QVERIFY(compileDesktopLayout(choice, state, error));
    QVERIFY(app.doc().newFromLayoutTemplate(layoutTemplate.toStdString()));
    QVERIFY(bindKeysFromState(app.doc(), state, [](uint32_t) { return std::string(); }).empty());
    QVERIFY(keysNotHeld(own, scanCodesOfTemplate(app.doc().layoutPath())).empty());
    const XKeymap map = xKeymapOf(app.doc());

    const Keymap original = fromNames(choice.layout, choice.variant, choice.options);
    QVERIFY(original);
    // The places: plain, Shift, and where the layout has an AltGr (a key of
    // ISO_Level3_Shift; Mode_switch in the keyboard file), AltGr and
    // Shift+AltGr; the keypad's with Num Lock on.
    std::vector<Place> places{{"plain", {}, {}}, {"Shift", {}, {kLeftShift}},
                              {"Num Lock", {kNumLock}, {}}, {"Num Lock+Shift", {kNumLock}, {kLeftShift}}};
    uint32_t altGr = 0;
    for (const XKey &key : map.keys) {
        if (key.columns[0].value == 0xff7e && (!altGr || key.keycode == kRightAlt))
            altGr = key.keycode;
    }
    if (altGr) {
        places.push_back({"AltGr", {}, {altGr}});
        places.push_back({"Shift+AltGr", {}, {kLeftShift, altGr}});
    }

    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const std::string folder = config.path().toStdString() + "/xkb";
    const XkbInstallOutcome installed = installXkbLayout(app.doc(), folder, "morva_test", "Test");
    QVERIFY2(installed.ok(), installed.inserts.empty() ? "" : installed.inserts.back().c_str());
    QCOMPARE(installed.secondGroup, twoGroups);
    const std::string withOptions = "grp:alt_shift_toggle,ctrl:nocaps,compose:menu";

    struct Road {
        std::string name;
        Keymap keymap;
        const Keymap *against; // the original it types as
        int groupSwitches;     // before each place, in both
    };
    // As the second layout of "us": the original is us and the layout (for
    // us,ru the keyboard's first group, us: a second group is brought only
    // by a layout used alone).
    const Keymap secondOriginal =
        twoGroups ? fromNames("us,us", "", withOptions) : fromNames("us," + choice.layout, "," + choice.variant, withOptions);
    QVERIFY(secondOriginal);
    std::vector<Road> roads;
    roads.push_back({"export", fromText(xkbKeymap(map, "test")), &original, 0});
    roads.push_back({"install", fromNames("morva_test", "", choice.options), &original, 0});
    auto asSecondLayout = [twoGroups](const std::string &options) {
        return twoGroups ? secondLayoutOfTwoGroups(options) : fromNames("us,morva_test", "", options);
    };
    roads.push_back({"install as us's second layout", asSecondLayout(withOptions), &secondOriginal, 1});
    const std::string capsEscape = "grp:alt_shift_toggle,caps:escape";
    const Keymap escapeOriginal = twoGroups ? fromNames("us,us", "", capsEscape)
                                            : fromNames("us," + choice.layout, "," + choice.variant, capsEscape);
    roads.push_back({"install as us's second layout, caps:escape", asSecondLayout(capsEscape), &escapeOriginal, 1});
    if (twoGroups) {
        roads.push_back({"export, group 2", fromText(xkbKeymap(map, "test")), &original, 1});
        roads.push_back({"install, group 2", fromNames("morva_test", "", choice.options), &original, 1});
    }
    qunsetenv("XDG_CONFIG_HOME");

    std::vector<Difference> unknown;
    int compared = 0;
    auto judge = [&](const Difference &d) {
        ++compared;
        if (d.original == d.got)
            return;
        const auto &known = knownDifferences();
        if (std::none_of(known.begin(), known.end(), [&](const KnownDifference &k) { return k.matches(d); }))
            unknown.push_back(d);
    };
    // The import: what the keyboard file's four columns mean (X's meaning:
    // plain, Shift, Mode_switch, Mode_switch with Shift).
    for (int group = 0; group < (twoGroups ? 2 : 1); ++group) {
        for (const Place &place : places) {
            if (!place.taps.empty())
                continue; // the file knows no Num Lock
            const size_t column = (group ? 2 : 0) + (place.name.find("AltGr") != std::string::npos ? 2 : 0)
                                  + (place.name.find("Shift") != std::string::npos ? 1 : 0);
            for (const XKey &key : map.keys) {
                if (std::find(place.held.begin(), place.held.end(), key.keycode) != place.held.end())
                    continue;
                const Typed want = typedAt(original.keymap.get(), place, key.keycode, group);
                judge({group ? "import, group 2" : "import", place.name, key.keyName, key.keycode, want.keysym,
                       typedColumns(key)[column].value, &key, &map});
            }
        }
    }
    for (const Road &road : roads) {
        QVERIFY2(road.keymap, road.name.c_str());
        for (const Place &place : places) {
            for (const XKey &key : map.keys) {
                const std::vector<uint32_t> &held = place.held;
                if (std::find(held.begin(), held.end(), key.keycode) != held.end())
                    continue;
                const Typed want = typedAt(road.against->keymap.get(), place, key.keycode, road.groupSwitches);
                const Typed got = typedAt(road.keymap.keymap.get(), place, key.keycode, road.groupSwitches);
                judge({road.name, place.name, key.keyName, key.keycode, want.keysym, got.keysym, &key, &map});
            }
        }
    }
    for (const Difference &d : unknown)
        qWarning("%s, %s, key %s (%u): %s where the layout types %s", d.road.c_str(), d.place.c_str(), d.key.c_str(),
                 d.keycode, keysymName(d.got).c_str(), keysymName(d.original).c_str());
    QVERIFY2(unknown.empty(), qPrintable(QString("%1 differences of %2 places").arg(unknown.size()).arg(compared)));
}

QTEST_GUILESS_MAIN(TestLayoutRoundTrip)
#include "tst_layout_round_trip.moc"
