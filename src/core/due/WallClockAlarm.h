#pragma once
// Rings once at a moment of the wall clock, asked of the system: the time is the calendar's, so a
// change of the system clock moves the ring with it, and a machine that slept through the moment
// rings as it wakes. Between the two nothing wakes the program. A ring may come early (the clock
// was set back meanwhile) or a second time: whoever listens looks at the clock itself.
#include <QDateTime>
#include <QObject>

#include <memory>
#include <optional>

namespace core {

class WallClockAlarm : public QObject {
    Q_OBJECT
public:
    explicit WallClockAlarm(QObject *parent = nullptr);
    ~WallClockAlarm() override;

    // Rings at `when` (at once when it is past); none: never. Replaces the moment set before.
    void ringAt(const std::optional<QDateTime> &when);
    // Why the system gives no alarm (then a coarse timer of the program's own stands in); empty
    // while it does.
    QString problem() const;

signals:
    void rang();

private:
    struct System;
    std::unique_ptr<System> m_system;
};

} // namespace core
