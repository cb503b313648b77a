// Save latency of a 1 KB note, from the click on an importance colour to the file renamed into
// place, in a temporary data folder on the disk that holds /tmp (or TMPDIR).
#include "ui/BarWindow.h"
#include "ui/NoteWindow.h"
#include "core/NoteFile.h"
#include "core/NoteSlots.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace OnTop;

namespace {
// 1024 bytes: lines of 62 characters and CR LF, as a typed note holds them.
QString kilobyteNote()
{
    QString text;
    while (text.size() + 64 <= 1024)
        text += QString(62, QLatin1Char('x')) + QStringLiteral("\r\n");
    text += QString(1024 - text.size(), QLatin1Char('y'));
    return text;
}

struct Fixture {
    QTemporaryDir dir;
    Notes *bar = nullptr;
    Fixture()
    {
        qputenv("MEMOVANE_DATA_DIR", QFile::encodeName(dir.path()));
        resetNoteTable();
        bar = new Notes;
        bar->Form_Load();
    }
    ~Fixture()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<Note1 *>(w))
                delete w;
        delete bar;
    }
    Note1 *open(int slot, const QString &text)
    {
        bar->cmdMakeNote_Click(slot);
        Note1 *w = NoteForm[slot + 1];
        w->Text1->setText(text);
        return w;
    }
};

void checkFile(benchmark::State &state, int noteNumber)
{
    QFile f(core::noteFilePath(noteNumber));
    if (!f.open(QIODevice::ReadOnly) || f.size() < 1024)
        state.SkipWithError("the note file was not written");
}
} // namespace

// The file module alone: record and text to the renamed file.
static void BM_SaveNote(benchmark::State &state)
{
    Fixture fx;
    const QString text = kilobyteNote();
    for (auto _ : state) {
        const core::FileResult r = core::saveNote(0, 1, text);
        if (!r) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
    }
    checkFile(state, 1);
}
BENCHMARK(BM_SaveNote)->Unit(benchmark::kMicrosecond);

// The window's save with the bar's LED, on an open note.
static void BM_SaveThisNote(benchmark::State &state)
{
    Fixture fx;
    Note1 *w = fx.open(0, kilobyteNote());
    for (auto _ : state) {
        const core::FileResult r = w->SaveThisNote(1);
        if (!r) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
    }
    checkFile(state, 1);
}
BENCHMARK(BM_SaveThisNote)->Unit(benchmark::kMicrosecond);

// The user's click on the yellow importance button of an open note whose save button was
// clicked once: the mouse events, the save, and the window closing.
static void BM_ClickYellow(benchmark::State &state)
{
    Fixture fx;
    const QString text = kilobyteNote();
    for (auto _ : state) {
        state.PauseTiming();
        Note1 *w = fx.open(0, text);
        w->cmdSave_Click();
        QWidget *yellow = w->pctLED[1];
        state.ResumeTiming();
        QTest::mouseClick(yellow, Qt::LeftButton);
        state.PauseTiming();
        if (NoteOpen[0]) {
            state.SkipWithError("the click did not save and close the note");
            break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    checkFile(state, 1);
}
BENCHMARK(BM_ClickYellow)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QApplication app(argc, argv);
    // The headless platform has no notification area; its complaint is noise here.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qobject.connect=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
