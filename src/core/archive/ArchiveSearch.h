#pragma once
// A word looked for in the texts of the archive's records, newest first, a piece at a time: each
// step reads on from where the last one stopped, for about the time it is given, so a window can
// show the first records found while the rest of a large archive is still being looked through.
// Nothing is held open between steps; a file changed since the last step is looked through afresh.
#include "core/archive/OpenFile.h"
#include "core/files/DataFolder.h"
#include "core/find/WordFinder.h"

#include <QList>
#include <chrono>

namespace core {

class ArchiveSearch {
public:
    explicit ArchiveSearch(const DataFolder &folder) : m_folder(folder) {}

    // Looks for `word` from the newest record on; nothing is read before the first step.
    void start(QStringView word);
    // Reads on for about `budget`; false once every record has been looked at (or the file ends
    // at a record that cannot be read whole, or cannot be read at all).
    bool step(std::chrono::nanoseconds budget);

    bool isDone() const { return m_done; }
    // The records that hold the word so far, 1 = the newest, in their order.
    const QList<int> &found() const { return m_found; }
    // How many times the file changed under the search, which then began again.
    int restarts() const { return m_restarts; }

private:
    void restart();

    DataFolder m_folder;
    WordFinder m_finder;
    FileVersion m_version;
    qint64 m_offset = 0; // where the next record begins
    int m_record = 0;    // records looked at
    QList<int> m_found;
    bool m_done = true;
    int m_restarts = 0;
};

} // namespace core
