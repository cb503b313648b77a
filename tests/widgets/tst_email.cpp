// The e-mail button of a note: the text goes to the mail program as a link, or, when nothing takes
// the link or the system cannot say whether anything did, to the clipboard with a message.
#include "desktop/MailLink.h"
#include "desktop/Shell.h"
#include "support/BarFixture.h"
#include "ui/NoteWindow.h"
#include "ui/widgets/NoteTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {
const QString CopiedText = QStringLiteral(
#ifdef Q_OS_WIN
    "Memovane has copied the text of this note onto the Windows Clipboard.  Now, go to your email program and "
#else
    "Memovane has copied the text of this note onto the clipboard.  Now, go to your email program and "
#endif
    "paste it into a new message.");
const QString AlsoCopiedText = QStringLiteral(
    "Memovane has handed this note to your email program, but cannot tell whether a new message opened.  In case "
#ifdef Q_OS_WIN
    "none did, it has also copied the text of this note onto the Windows Clipboard: go to your email program and "
#else
    "none did, it has also copied the text of this note onto the clipboard: go to your email program and "
#endif
    "paste it into a new message.");
const QString Sentinel = QStringLiteral("on the clipboard before");

QPushButton *button(QWidget *note, const QString &name)
{
    return testsupport::child<QPushButton>(note, name);
}

ui::NoteTextEdit *textOf(QWidget *note)
{
    return testsupport::child<ui::NoteTextEdit>(note, QStringLiteral("text"));
}
} // namespace

class TestEmail : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void email_data();
    void email();
    void textDeletedAfterSave();

private:
    std::unique_ptr<testsupport::BarFixture> f;
    QList<QUrl> handedOver;
    desktop::HandOver handOver = desktop::HandOver::Taken;
    QPointer<ui::NoteWindow> note;
    void openNote(const QString &text);
    void checkWindowAfterClick();
};

void TestEmail::init()
{
    f = std::make_unique<testsupport::BarFixture>();
    handedOver.clear();
    desktop::setOpenUrlHook([this](const QUrl &url) {
        handedOver.append(url);
        return handOver;
    });
    QGuiApplication::clipboard()->setText(Sentinel);
}

void TestEmail::cleanup()
{
    f.reset(); // the note window goes with it
    desktop::setOpenUrlHook(nullptr);
    QVERIFY(!note);
    QCOMPARE(testsupport::visibleTopLevels(), 0);
}

void TestEmail::openNote(const QString &text)
{
    note = new ui::NoteWindow(f->noteSlots, 2);
    textOf(note)->setText(text);
    note->show();
    QVERIFY(QTest::qWaitForWindowExposed(note));
    QTest::mouseClick(button(note, QStringLiteral("saveButton")), Qt::LeftButton);
    QVERIFY(button(note, QStringLiteral("emailButton"))->isVisible());
}

void TestEmail::checkWindowAfterClick()
{
    // The window stays open with every pop-up hidden, nothing saved, and the next save click arms.
    QVERIFY(note && note->isVisible());
    QVERIFY(!button(note, QStringLiteral("emailButton"))->isVisible());
    for (int i = 0; i < 4; ++i)
        QVERIFY(!button(note, QStringLiteral("importanceChoice%1").arg(i))->isVisible());
    QVERIFY(!f->dir.exists(QStringLiteral("Memovane 3.txt")));
    // The e-mail click let the save go: this click only arms it again, the next one saves.
    QTest::mouseClick(button(note, QStringLiteral("saveButton")), Qt::LeftButton);
    QVERIFY(note && note->isVisible());
    QVERIFY(button(note, QStringLiteral("emailButton"))->isVisible());
    QVERIFY(!f->dir.exists(QStringLiteral("Memovane 3.txt")));
    QTest::mouseClick(button(note, QStringLiteral("saveButton")), Qt::LeftButton);
    QVERIFY(f->dir.exists(QStringLiteral("Memovane 3.txt")));
}

void TestEmail::email_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<desktop::HandOver>("handed");
    const QString special = QStringLiteral("Tom & Jerry #1: 100% \"sure\"?\r\nZo\u00eb \u0142\u00f3d\u017a \u65e5\u672c");
    QTest::newRow("plain, handed over") << QStringLiteral("abc") << desktop::HandOver::Taken;
    QTest::newRow("special, handed over") << special << desktop::HandOver::Taken;
    QTest::newRow("plain, no handler") << QStringLiteral("abc") << desktop::HandOver::Failed;
    QTest::newRow("special, no handler") << special << desktop::HandOver::Failed;
    QTest::newRow("plain, unconfirmed") << QStringLiteral("abc") << desktop::HandOver::Unconfirmed;
    QTest::newRow("special, unconfirmed") << special << desktop::HandOver::Unconfirmed;
}

void TestEmail::email()
{
    QFETCH(QString, text);
    QFETCH(desktop::HandOver, handed);
    handOver = handed;
    openNote(text);
    QCOMPARE(textOf(note)->text(), text);

    QTest::mouseClick(button(note, QStringLiteral("emailButton")), Qt::LeftButton);
    QCOMPARE(handedOver.size(), 1);
    QCOMPARE(handedOver[0], desktop::mailLink(text));
    if (handed == desktop::HandOver::Taken) {
        QVERIFY(f->messages.messages.isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), Sentinel);
    } else {
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        const QList<desktop::ShownMessage> &shown = f->messages.messages;
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Note Copied to Clipboard"));
        QCOMPARE(shown[0].text, handed == desktop::HandOver::Failed ? CopiedText : AlsoCopiedText);
        QCOMPARE(shown[0].icon, QMessageBox::NoIcon);
    }
    checkWindowAfterClick();
}

void TestEmail::textDeletedAfterSave()
{
    openNote(QStringLiteral("soon gone"));
    textOf(note)->setText(QString());
    QTest::mouseClick(button(note, QStringLiteral("emailButton")), Qt::LeftButton);
    QCOMPARE(handedOver.size(), 1);
    QCOMPARE(handedOver[0].toEncoded(), QByteArray("mailto:?body="));
}

QTEST_MAIN(TestEmail)
#include "tst_email.moc"
