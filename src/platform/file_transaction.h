#pragma once
// Writes a set of files so that a failure leaves every one of them as it was:
// each file goes to a temporary beside it, and only when all temporaries are
// complete are they renamed over the old files.
#include <memory>
#include <string>
#include <vector>

namespace morva {

class FileTransaction {
public:
    enum class Stage { None, Create, Write, Commit };
    struct Failure {
        std::string path;
        Stage stage = Stage::None;
        std::string reason;
    };

    // An optional file that fails is dropped (left as it was) without failing
    // the others.
    void add(const std::string &path, std::string bytes, bool optional = false);
    bool commit();
    const Failure &failure() const { return m_failure; }
    // Paths of optional files that could not be written.
    const std::vector<std::string> &skipped() const { return m_skipped; }

private:
    struct Item {
        std::string path;
        std::string bytes;
        bool optional;
    };
    std::vector<Item> m_items;
    Failure m_failure;
    std::vector<std::string> m_skipped;
};

// One file written through a transaction of its own.
bool writeFileAtomically(const std::string &path, const std::string &bytes, FileTransaction::Failure *failure = nullptr);
// Whole file as bytes; false when it cannot be read.
bool readWholeFile(const std::string &path, std::string &bytes);

} // namespace morva
