#pragma once
// QtMessageService: message boxes on QMessageBox.
#include "platform/services.h"

#include <functional>

namespace morva {

// Message boxes on QMessageBox; the Help button asks for the box's context.
class QtMessageService : public MessageService {
public:
    QtMessageService(const Services &services, std::function<void(int)> help)
        : m_services(services), m_help(std::move(help)) {}
    MessageAnswer show(const MessageRequest &request) override;

private:
    const Services &m_services;
    std::function<void(int)> m_help;
};

} // namespace morva
