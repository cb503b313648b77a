#pragma once
// The outcome of a file operation, with a text for the user when it failed.
#include <QString>

#include <utility>

namespace core {

struct FileResult {
    bool ok = true;
    QString error; // names the file and the reason
    explicit operator bool() const { return ok; }
    static FileResult failure(QString text) { return {false, std::move(text)}; }
};

// The system's words for an errno value, as a failure gives its reason.
QString errnoText(int error);

} // namespace core
