#pragma once
// Atomic replacement: a crash or a full disk leaves the old file or the new one, never a torn or
// missing one. Every failure carries a text for the user.
#include "core/files/FileRead.h"
#include "core/files/FileResult.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

#include <sys/types.h>

namespace core {

// A new version of a file, written to a temporary beside it and renamed over it: at every moment
// the file's name holds the old version or the new one. Every replacement of a file goes through
// here. replaceFile and prependToFile take all the steps at once; the journal takes them one by
// one, as it may drop a version before it is placed and flushes it later. A step that fails sets
// error() (an errno value); later steps are not taken.
class Replacement {
public:
    // `temporary`: the name the new version has until it is placed, in the folder of `target`.
    Replacement(const QString &target, const QString &temporary);
    // Anything not placed goes, the temporary with it.
    ~Replacement();
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    enum class Start {
        // A file without a name in the folder until close(). Where the file system has none, it is
        // written under a name of its own (partialFor) and takes the temporary's name only once
        // complete: a crash while it is written never leaves a torn file under the temporary's name.
        Unnamed,
        Named, // the temporary's name from the start, created or emptied
    };
    bool open(Start start, mode_t newFileMode);
    bool write(QByteArrayView bytes);
    // Writes the rest of the open file `from` (read to its end) after what is written so far.
    bool append(int from);
    bool flush();
    // A descriptor that reads this version back whatever name it has later, from now on the
    // caller's to close; -1 where the system gives none. Only before close().
    int openToReadBack() const;
    // Names an unnamed (or partial) file as the temporary and lets the descriptor go.
    bool close();
    // The temporary takes the target's name.
    bool place();
    // The same without replacing a file unseen: a file there is swapped out to the temporary's
    // name (*displaced is then true), to be looked at and removed by the caller. Where the file
    // system swaps no names, place() is done instead.
    bool swapIn(bool *displaced);
    // The open descriptor, from now on the caller's to close.
    int takeDescriptor();
    // Gives up: what is not placed goes.
    void discard();

    int descriptor() const { return m_fd; }
    int error() const { return m_error; }
    // The last failure was about the temporary's name (something is in the way), not the content.
    bool temporaryInTheWay() const { return m_temporaryInTheWay; }
    const QString &target() const { return m_target; }
    const QString &temporary() const { return m_temporary; }

private:
    bool fail(bool temporaryInTheWay = false);

    QString m_target;
    QString m_temporary;
    QString m_partial;
    QByteArray m_targetName; // encoded for the system calls
    QByteArray m_temporaryName;
    QByteArray m_partialName;
    int m_fd = -1;
    bool m_named = false; // the temporary's name is ours, and goes if the version is not placed
    bool m_inPartial = false; // the open file has the partial name yet
    bool m_placed = false;
    int m_error = 0;
    bool m_temporaryInTheWay = false;
};

// How the archive's writes merge a version a sync tool renamed into place meanwhile, which they
// swap out of the file's name (or one an earlier write left under the hidden temporary's name):
// `displaced` its bytes, `written` what has the name now. A failure keeps the displaced version
// under the temporary's name and fails the write; `rewrite`, when set, is written next in the same
// way (a merge of the two). It only judges: it writes nothing itself.
struct DisplacedOutcome {
    FileResult result;
    std::optional<QByteArray> rewrite;
};
using DisplacedVersion = std::function<DisplacedOutcome(const QByteArray &displaced, const QByteArray &written)>;
// With `merge`, a write never replaces a file unseen; what an earlier write left is merged first.
FileResult replaceFile(const QString &path, const QByteArray &content, const DisplacedVersion &merge = {});
// Writes `front` followed by the current bytes of `path` (copied unchanged) as its new content.
FileResult prependToFile(const QString &path, const QByteArray &front, const DisplacedVersion &merge = {});
FileResult removeFileIfExists(const QString &path);
// What an earlier write of `path` left under the hidden temporary's name goes when the file holds
// all of it, or it is a prepend never placed (the shapes the next write lets go quietly), so that a
// crash's leftover waits for no later write. Anything else stays there for that write to merge.
FileResult dropSupersededLeftover(const QString &path);

// A note's write, which never replaces a file unseen either, but hands what it swapped out back to
// its caller: that version stays under the hidden temporary's name until the caller has kept it
// and lets it go (dropLeftover). What an earlier write left there is the caller's to take care of
// before (readLeftover).
struct KeptWrite {
    FileResult result;
    bool placed = false; // the new version has the name, also when flushing the folder failed after
    std::optional<QByteArray> displaced = std::nullopt;
};
KeptWrite replaceKeeping(const QString &path, const QByteArray &content);
// A note's removal, step by step: the file goes under the hidden temporary's name in one rename, so
// that a version renamed into place after the last look goes with it, and is handed back (`bytes`;
// none when there was no file). The caller then keeps what it must and lets it go (dropLeftover),
// or puts it back (putBack).
struct MovedAside {
    FileResult result;
    std::optional<QByteArray> bytes = std::nullopt;
};
MovedAside moveAside(const QString &path);
// What would keep moveAside from taking the file out of its name now: a file that is no regular
// file of ours, a write-protected one, or (Windows) one another program holds open so that it
// cannot go. Asked before anything is written that only a removal would make right.
FileResult removable(const QString &path);
FileResult putBack(const QString &path);
// What an earlier write left under the temporary's name of `path`: Missing when nothing of ours is
// there (no file, or something that is no file: the next write says it is in the way).
ReadResult readLeftover(const QString &path);
// The version under the temporary's name of `path` goes, and the folder is flushed.
FileResult dropLeftover(const QString &path);
// The hidden temporary of a file's writes: ".Memovane 3.txt.saving" beside "Memovane 3.txt".
QString temporaryFor(const QString &path);
// Where a new version is written until it is complete, on a file system without unnamed files:
// ".Memovane 3.txt.saving.partial". Only a torn write is ever left under it, and the next write of
// the file writes over it.
QString partialFor(const QString &temporary);
// Writes every byte to `fd`, through interrupted and partial writes; false with errno set.
bool writeAll(int fd, const char *data, qsizetype size);
// Flushes the folder's entries (renames, removals) to the disk; false with errno set on failure.
bool syncFolder(const QString &folder);
// A placed version's descriptor that its owner keeps for a later flush (the journal): flushed to
// the disk (false with errno set), and let go.
bool flushDescriptor(int fd);
void closeDescriptor(int fd);
// False with errno set where the file cannot be removed now although its folder allows it:
// another program holds it open without letting it go (Windows).
bool canRemoveNow(const QString &path);
// Removes a file the program keeps for itself (a journal, a temporary) at once, also while it is
// still open; nothing when there is none.
void removeOwnFile(const QString &path);
// Tests make writes fail here as a full disk would: return false and fill the reason. Asked with the
// file's path before a new version is flushed (or a file removed), and with the folder's path
// before a write flushes the folder's entries.
using WriteFaultHook = std::function<bool(const QString &path, QString *reason)>;
void setWriteFaultHook(WriteFaultHook hook);

} // namespace core
