// Loading the note files at start: the LEDs, which notes open by themselves, and where.
#include "ui/BarWindow.h"
#include "ui/NoteWindow.h"
#include "desktop/Units.h"
#include "store/BarLink.h"
#include "core/NoteFile.h"
#include "core/NoteSlots.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>

using namespace OnTop;

namespace {
QByteArray noteFile(int color, int size, int led, int left, int top, const QByteArray &text)
{
    return QByteArray::number(color) + "\r\n" + QByteArray::number(size) + "\r\n" + QByteArray::number(led) + "\r\n" +
           QByteArray::number(left) + "\r\n" + QByteArray::number(top) + "\r\n" + text;
}

// Stands in for the bar to see what the loader asks of it, and when.
class RecordingBar : public BarLink {
public:
    quint32 leds[NoteCount];
    QList<int> opened;
    QList<QString> textOfNextSlotWhenOpened;
    RecordingBar() { std::fill(std::begin(leds), std::end(leds), ButtonFace); }
    void SizeTheNote(qint16) override {}
    void ColorTheNote(qint16) override {}
    void SetDefaultNote(qint16 Note) override { OnTop::SetDefaultNote(Note); }
    void ResetTimer() override {}
    void openNote(int slot) override
    {
        opened << slot;
        textOfNextSlotWhenOpened << (slot + 1 < NoteCount ? NoteText[slot + 1] : QString());
    }
    quint32 ledColor(int slot) const override { return leds[slot]; }
    void setLedColor(int slot, quint32 c) override { leds[slot] = c; }
    bool isTimerEnabled() const override { return false; }
    void setTimerEnabled(bool) override {}
    bool isBarVisible() const override { return true; }
};
} // namespace

class LoadNotes : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void importance_data();
    void importance();
    void opensInSlotOrder();
};

void LoadNotes::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        delete w;
    Bar = nullptr;
}

void LoadNotes::importance_data()
{
    QTest::addColumn<int>("led");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<bool>("opens");
    QTest::newRow("green") << 0 << LEDPalette[0] << false;
    QTest::newRow("yellow") << 1 << LEDPalette[1] << true;
    QTest::newRow("red") << 2 << LEDPalette[2] << true;
    QTest::newRow("blue") << 3 << LEDPalette[3] << false;
    QTest::newRow("5: no colour") << 5 << ButtonFace << false;
}

void LoadNotes::importance()
{
    QFETCH(int, led);
    QFETCH(quint32, color);
    QFETCH(bool, opens);
    testsupport::DataDir dir;
    dir.write(QStringLiteral("Memovane 6.txt"), noteFile(3, 1, led, 3000, 1500, "line one\r\nline two"));
    dir.write(QStringLiteral("Memovane 12.txt"), noteFile(0, 2, led, -300, 90, "twelve"));
    auto *bar = new Notes;
    bar->Form_Load();

    for (int slot = 0; slot < NoteCount; ++slot) {
        const bool loaded = slot == 5 || slot == 11;
        QCOMPARE(bar->ledActive[slot]->backColor(), loaded ? color : ButtonFace);
        QCOMPARE(NoteOpen[slot], loaded && opens);
    }
    QCOMPARE(NoteInfo[5], (NoteRecord{3, 1, static_cast<qint16>(led), 3000, 1500}));
    QCOMPARE(NoteText[5], QStringLiteral("line one\r\nline two"));
    QCOMPARE(NoteInfo[0], (NoteRecord{0, 0, 0, 400, 400}));

    if (opens) {
        // Open at the record's place and size, coloured, with the text, without being asked.
        Note1 *six = NoteForm[6];
        QVERIFY(six && six->isVisible());
        QCOMPARE(six->geometry(), QRect(desktop::px(3000), desktop::px(1500), desktop::px(3130), desktop::px(4210)));
        QCOMPARE(six->Text1->backColor(), NotePalette[3]);
        QCOMPARE(six->Text1->text(), QStringLiteral("line one\r\nline two"));
        QCOMPARE(six->lblNoteNumber->text(), QStringLiteral("6"));
        QVERIFY(six->cmdSave->isEnabled());
        Note1 *twelve = NoteForm[12];
        QVERIFY(twelve && twelve->isVisible());
        QCOMPARE(twelve->geometry(), QRect(desktop::px(-300), desktop::px(90), desktop::px(6160), desktop::px(4210)));
    } else {
        QVERIFY(!NoteForm[6]);
        QVERIFY(!NoteForm[12]);
        // The text is there when the user opens the note.
        bar->cmdMakeNote_Click(5);
        QCOMPARE(NoteForm[6]->Text1->text(), QStringLiteral("line one\r\nline two"));
    }
    QCOMPARE(testsupport::visibleTopLevels(), opens ? 3 : 2);
}

void LoadNotes::opensInSlotOrder()
{
    testsupport::DataDir dir;
    dir.write(QStringLiteral("Memovane 2.txt"), noteFile(0, 0, 2, 0, 0, "red"));
    dir.write(QStringLiteral("Memovane 3.txt"), noteFile(0, 0, 0, 0, 0, "green"));
    dir.write(QStringLiteral("Memovane 20.txt"), noteFile(0, 0, 1, 0, 0, "yellow"));
    RecordingBar bar;
    Bar = &bar;
    core::loadNotes();
    QCOMPARE(bar.opened, (QList<int>{1, 19}));
    // A note opens before the slots after it are read.
    QCOMPARE(bar.textOfNextSlotWhenOpened.first(), QString());
    QCOMPARE(NoteText[2], QStringLiteral("green"));
    QCOMPARE(bar.leds[1], LEDPalette[2]);
    QCOMPARE(bar.leds[2], LEDPalette[0]);
    QCOMPARE(bar.leds[19], LEDPalette[1]);
    QCOMPARE(bar.leds[0], ButtonFace);
    QCOMPARE(NoteInfo[3], (NoteRecord{0, 0, 0, 1600, 1600}));
}

QTEST_MAIN(LoadNotes)
#include "tst_loadnotes.moc"
