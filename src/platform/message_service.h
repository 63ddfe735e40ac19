#pragma once
// Message boxes: every question and report the program puts to the user goes
// through here, so tests can script the answer and see what was asked.
#include <string>
#include <vector>

namespace morva {

class StringTable;

enum class MessageIcon { None, Error, Warning, Question, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    int stringId = 0;         // text from the resource bundle, or
    std::string literalText;  // a literal when stringId is 0
    std::vector<std::string> args; // %1, %2, ...
    std::string caption;      // empty: the application's name
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    int helpContext = 0;      // 0: no Help button
    bool ownedByMainWindow = true;
    bool beep = false;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageAnswer show(const MessageRequest &request) = 0;
    // Whether a question reaches someone who answers it; a command line has
    // no one to ask, its command says what to do.
    virtual bool asksTheUser() const { return true; }
};

// The text a message box shows: the bundle's text with its inserts, or the
// literal; without a bundle the string id stands in for the text.
std::string messageText(const MessageRequest &request, const StringTable *strings);

inline MessageRequest messageById(int id, MessageIcon icon, std::vector<std::string> args = {},
                                  MessageButtons buttons = MessageButtons::Ok, int helpContext = 0)
{
    MessageRequest r;
    r.stringId = id;
    r.icon = icon;
    r.args = std::move(args);
    r.buttons = buttons;
    r.helpContext = helpContext;
    return r;
}

} // namespace morva
