/*
 * Wraps the Qt application object for the rest of the program: the data folder and paths in it,
 * the command line as one string, event handling, exit and the version numbers set at build time.
 */
#include "platform/AppServices.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

QString programDirectory()
{
    QString dir = qEnvironmentVariable("MEMOVANE_DATA_DIR");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    dir = QDir::cleanPath(dir);
    // A lone "/" is kept, since chopping it would leave an empty path.
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

QString dataFilePath(const QString &name)
{
    return programDirectory() + QLatin1Char('/') + name;
}

QString commandLineText(const QStringList &arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

QString commandLineText()
{
    return commandLineText(QCoreApplication::arguments());
}

void processEvents()
{
    QCoreApplication::processEvents();
}

void endProgram()
{
    QCoreApplication::exit(0);
}

int versionMajor() { return MEMOVANE_VERSION_MAJOR; }
int versionMinor() { return MEMOVANE_VERSION_MINOR; }
int versionRevision() { return MEMOVANE_VERSION_REVISION; }

} // namespace platform
