#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// The folder that holds the data files: MEMOVANE_DATA_DIR when set, otherwise the folder of the
// executable. Never ends in a separator.
QString programDirectory();
// Path of a data file: the program directory, a separator, the name.
QString dataFilePath(const QString &name);

// The arguments after the program itself, joined by single blanks; empty when there are none.
QString commandLineText(const QStringList &arguments);
QString commandLineText(); // of the running application

// Lets the pending window events run once, then returns.
void processEvents();
// Ends the event loop; nothing of the program's own runs after the current handler.
void endProgram();

int versionMajor();
int versionMinor();
int versionRevision();

} // namespace platform
