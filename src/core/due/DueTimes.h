#pragma once
// The notes' due times as this run holds them: read from the data folder's due file (and again
// when the folder changed), written when the user sets or clears one, and brought to the program
// when one comes. That a time came is kept in this machine's state folder, never in the data
// folder: a time that came writes nothing a sync tool would carry, and fires on each machine once,
// also when it came while the program was not running.
#include "core/due/DueFile.h"
#include "core/files/FileResult.h"
#include "core/sync/FolderEvents.h"

#include <QObject>

#include <bitset>
#include <functional>

namespace core {

class WallClockAlarm;

class DueTimes : public QObject {
    Q_OBJECT
public:
    // The current time in UTC; a test hands in its own, and then looks itself (check()).
    using Clock = std::function<QDateTime()>;
    DueTimes(const DataFolder &data, const DataFolder &state, Clock clock = {}, QObject *parent = nullptr);
    ~DueTimes() override;

    // Reads the file and fires what came while the program was not running. Once, at the start.
    void start();
    // The folder changed: the file is read again when it is another than at the last look.
    void folderChanged();

    std::optional<QDateTime> dueTime(int slot) const;
    // Set by the user: written to the file at once. On failure nothing changed and the result
    // says why.
    FileResult setDue(int slot, const QDateTime &when);
    FileResult clearDue(int slot);

    // The slot's time came and its note was not looked at since.
    bool isShownDue(int slot) const;
    // The user took the note in hand: its mark goes.
    void seen(int slot);

    // Fires every time that has come and did not fire on this machine, and sets the alarm for the
    // next one.
    void check();
    // The moment the alarm is set for; none when no time waits.
    std::optional<QDateTime> nextCheck() const { return m_next; }

    // The time now, by the clock these times are compared with.
    QDateTime now() const;
    const QString &machineId() const { return m_machine; }
    QString filePath() const;

signals:
    // The slot's time came: its note is to come forward.
    void cameDue(int slot);
    // The slot's time, or its mark, changed.
    void dueChanged(int slot);
    // Something about the file the user should know (a damaged file set aside, something under
    // its name that is no due file), each told once; `key` names the cause.
    void problem(const QString &key, const QString &text);

private:
    void read();
    void take(const DueEntries &entries);
    // Writes the entries on disk now merged with ours, and the slot's new one.
    FileResult write(int slot, DueEntry entry);
    // A damaged file goes into the folder of kept copies, out of the way of the next write.
    FileResult setAside(const QString &why);
    void readFired();
    void markFired(int slot, const DueEntry &entry);
    void arm();

    DataFolder m_data;
    DataFolder m_state;
    Clock m_clock;
    QString m_machine;
    DueEntries m_entries;
    DueEntries m_fired; // what came on this machine, as it was when it came
    std::bitset<NoteCount> m_shown;
    std::optional<FileStamp> m_stamp;
    bool m_looked = false;
    std::optional<QDateTime> m_next;
    WallClockAlarm *m_alarm = nullptr; // none with a test's clock
    QString m_unusable; // why the file under the name is not used; empty while it is
};

} // namespace core
