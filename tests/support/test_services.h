#pragma once
// Test doubles for every outside effect, and a ready-made application with a
// keyboard directory of its own.
#include "app/morva_app.h"
#include "document/morva_doc.h"
#include "platform/services.h"

#include <QTemporaryDir>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace morva::test {

// Records every message box and answers by string id; a box without a
// scripted answer gets the answer that changes least (Cancel, else No, else OK).
class ScriptedMessages : public MessageService {
public:
    MessageAnswer show(const MessageRequest &request) override
    {
        shown.push_back(request);
        if (auto it = answers.find(request.stringId); it != answers.end())
            return it->second;
        switch (request.buttons) {
        case MessageButtons::YesNoCancel:
        case MessageButtons::OkCancel: return MessageAnswer::Cancel;
        case MessageButtons::YesNo: return MessageAnswer::No;
        default: return MessageAnswer::Ok;
        }
    }
    std::vector<int> ids() const
    {
        std::vector<int> out;
        for (const MessageRequest &r : shown)
            out.push_back(r.stringId);
        return out;
    }
    std::vector<MessageRequest> shown;
    std::map<int, MessageAnswer> answers;
};

class ScriptedPrompt : public FilePrompt {
public:
    bool prompt(const FilePromptRequest &request, std::string &chosen) override
    {
        asked.push_back(request);
        if (answer.empty())
            return false;
        chosen = answer;
        return true;
    }
    std::string answer;
    std::vector<FilePromptRequest> asked;
};

class RecordingHelp : public HelpViewer {
public:
    void showContext(const std::string &path, uint32_t context) override { requests.emplace_back(path, context); }
    std::vector<std::pair<std::string, uint32_t>> requests;
};

class ScriptedLayoutNames : public LayoutNameChooser {
public:
    bool chooseLayoutName(const std::string &, std::string &name) override
    {
        ++asked;
        if (answer.empty())
            return false;
        name = answer;
        return true;
    }
    std::string answer;
    int asked = 0;
};

class FixedScreen : public ScreenInfo {
public:
    int width = 0;
    ScreenArea area; // empty: unknown
    int fullScreenClientWidth() const override { return width; }
    ScreenArea availableArea() const override { return area; }
};

// The X server's keyboard: a state to read, the states written, and
// failures on demand.
class ScriptedXServer : public XKeyboardServer {
public:
    XSessionProblem problem() const override { return unavailable; }
    std::string unavailableReason() const override { return unavailable == XSessionProblem::None ? "" : "unavailable"; }
    bool read(XKeyboardState &out, std::string &error) override
    {
        ++reads;
        if (!readError.empty()) {
            error = readError;
            return false;
        }
        out = state;
        return true;
    }
    bool write(const XKeyboardState &in, std::string &error) override
    {
        if (!writeError.empty()) {
            error = writeError;
            if (leftHalfWritten) // a server that could not put back what it had set
                state.keysyms = in.keysyms;
            return false;
        }
        written.push_back(in);
        state = in;
        return true;
    }
    std::string displayName() const override { return display; }
    XSessionProblem unavailable = XSessionProblem::None;
    std::string display; // empty: nothing is kept in the runtime folder
    bool leftHalfWritten = false;
    XKeyboardState state;
    std::string readError, writeError;
    std::vector<XKeyboardState> written;
    int reads = 0;
};

// Fonts for the languages listed in shown; records every locale asked for.
class ScriptedFonts : public InterfaceFonts {
public:
    bool useFor(const std::string &locale) override
    {
        asked.push_back(locale);
        return shown.count(locale) > 0;
    }
    std::set<std::string> shown;
    std::vector<std::string> asked;
};

// A complete set of doubles and an application whose keyboard directory is
// a fresh temporary folder.
struct TestApp {
    TestApp();
    std::string dir() const { return keyboardDir.path().toStdString(); }
    std::string path(const std::string &name) const { return dir() + "/" + name; }
    void write(const std::string &name, const std::string &bytes) const;
    std::string read(const std::string &name) const;
    CMorvaDoc &doc() { return *app.document(); }
    // Opens a keyboard of the directory as start-up does.
    bool open(const std::string &name);

    QTemporaryDir keyboardDir;
    ScriptedMessages messages;
    ScriptedPrompt prompt;
    RecordingHelp help;
    ScriptedLayoutNames layoutNames;
    FixedDirectories directories;
    FixedScreen screen;
    PcKeyNames keyNames;
    FixedLayoutSource keyboardLayout{"us"};
    MemorySettingsStore settings;
    StringTable strings;
    // Not wired: a test that uses the X session sets services.xServer.
    ScriptedXServer xServer;
    Services services;
    CMorvaApp app{services};
};

// A layout file from (left, top, right, bottom, caption, key index) outlines
// and (key index, scan code) keys, grid step 10 x 10.
struct OutlineSpec {
    int left, top, right, bottom;
    std::string caption;
    int keyIndex;
};
std::string layoutBytes(const std::vector<OutlineSpec> &outlines, const std::vector<std::pair<int, int>> &keys,
                        int gx = 10, int gy = 10);
// A small keyboard: Esc (0x1), A (0x1E), Right Ctrl (0x11D) on "small.kbt".
std::string smallLayout();
std::string smallKeyboard(const std::string &extraSections = std::string());

} // namespace morva::test
