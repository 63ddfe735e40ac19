#pragma once
// The services of the command-line tool: messages go to stderr, questions
// take their safe answer, the file prompt answers with a path given up front.
#include "platform/services.h"

#include <iosfwd>
#include <string>

namespace morva {

class ConsoleMessages : public MessageService {
public:
    ConsoleMessages(std::ostream &out, const Services &services) : m_out(out), m_services(services) {}
    // Questions are answered "No": keep the layout name, keep nothing else.
    MessageAnswer show(const MessageRequest &request) override;
    bool asksTheUser() const override { return false; }
    int shown() const { return m_shown; }

private:
    std::ostream &m_out;
    const Services &m_services;
    int m_shown = 0;
};

class PresetPrompt : public FilePrompt {
public:
    std::string answer; // empty: the prompt is cancelled
    bool prompt(const FilePromptRequest &, std::string &chosen) override;
};

} // namespace morva
