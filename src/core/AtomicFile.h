#pragma once
// Whole-file reads and atomic replacement: a crash or a full disk leaves the old file or the new
// one, never a torn or missing one. Every failure carries a text for the user.
#include <QByteArray>
#include <QString>
#include <functional>

namespace core {

struct FileResult {
    bool ok = true;
    QString error; // names the file and the reason
    explicit operator bool() const { return ok; }
    static FileResult failure(QString text) { return {false, std::move(text)}; }
};

FileResult replaceFile(const QString &path, const QByteArray &content);
// Writes `front` followed by the current bytes of `path` (copied unchanged) as its new content.
FileResult prependToFile(const QString &path, const QByteArray &front);
FileResult removeFileIfExists(const QString &path);
bool fileExists(const QString &path);
// Writes every byte to `fd`, through interrupted and partial writes; false with errno set.
bool writeAll(int fd, const char *data, qsizetype size);
// Flushes the folder's entries (renames, removals) to the disk; false with errno set on failure.
bool syncFolder(const QString &folder);
// False when the file cannot be opened or read; a missing file is such a case.
bool readWholeFile(const QString &path, QByteArray *content, QString *error = nullptr);

// Tests make writes fail here as a full disk would: return false and fill the reason.
using WriteFaultHook = std::function<bool(const QString &path, QString *reason)>;
void setWriteFaultHook(WriteFaultHook hook);

} // namespace core
