#include "support/TestSupport.h"

#include "archive/Archive.h"
#include "bar/Notes.h"
#include "note/Note1.h"
#include "store/OnTop.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

namespace testsupport {

DataDir::DataDir()
{
    qputenv("MEMOVANE_DATA_DIR", m_dir.path().toLocal8Bit());
    OnTop::resetNoteTable();
}

DataDir::~DataDir()
{
    qunsetenv("MEMOVANE_DATA_DIR");
}

void DataDir::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(file(name)));
}

QByteArray DataDir::read(const QString &name) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool DataDir::exists(const QString &name) const
{
    return QFile::exists(file(name));
}

MessageRecorder::MessageRecorder()
{
    platform::setMessageHook([this](const platform::ShownMessage &m) { messages.append(m); });
}

MessageRecorder::~MessageRecorder()
{
    platform::setMessageHook(nullptr);
}

void destroyProgramWindows(Notes *&bar)
{
    delete Archive::existingInstance();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<Note1 *>(w))
            delete w;
    delete bar;
    bar = nullptr;
}

int visibleTopLevels()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            ++n;
    return n;
}

} // namespace testsupport
