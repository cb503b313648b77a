#pragma once
// What the command line asks of the bar: any text turns auto-hide on, and a leading number from
// 1 to 20 sets the countdown in seconds.
#include <QString>
#include <QStringList>

struct AutoHideRequest {
    bool autoHide = false;
    int intervalMs = 4000;
};

AutoHideRequest readCommandLine(const QString &text, int designedIntervalMs = 4000);

namespace core {
// The arguments after the program itself, joined by single blanks; empty when there are none.
QString commandLineText(const QStringList &arguments);
} // namespace core
