// The e-mail button of a note: the text goes to the mail program as a link, or, when nothing takes
// the link, to the clipboard with a message.
#include "desktop/MailLink.h"
#include "ui/NoteWindow.h"
#include "desktop/Shell.h"
#include "core/NoteSlots.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {
const QString CopiedText = QStringLiteral(
    "Memovane has copied the text of this note onto the Windows Clipboard.  Now, go to your email program and "
    "paste it into a new message.");
const QString Sentinel = QStringLiteral("on the clipboard before");
} // namespace

class EmailTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void email_data();
    void email();
    void textDeletedAfterSave();

private:
    std::unique_ptr<testsupport::DataDir> dir;
    std::unique_ptr<testsupport::MessageRecorder> messages;
    QList<QUrl> handedOver;
    bool handOverWorks = true;
    Note1 *note = nullptr;
    void openNote(const QString &text);
    void checkWindowAfterClick();
};

void EmailTest::init()
{
    dir = std::make_unique<testsupport::DataDir>();
    messages = std::make_unique<testsupport::MessageRecorder>();
    handedOver.clear();
    desktop::setOpenUrlHook([this](const QUrl &url) {
        handedOver.append(url);
        return handOverWorks;
    });
    QGuiApplication::clipboard()->setText(Sentinel);
}

void EmailTest::cleanup()
{
    delete note;
    note = nullptr;
    desktop::setOpenUrlHook(nullptr);
    QCOMPARE(testsupport::visibleTopLevels(), 0);
    messages.reset();
    dir.reset();
}

void EmailTest::openNote(const QString &text)
{
    OnTop::PutOnTop = false;
    note = new Note1;
    note->Tag = QStringLiteral("3");
    note->Text1->setText(text);
    note->show();
    QVERIFY(QTest::qWaitForWindowExposed(note));
    QTest::mouseClick(note->cmdSave, Qt::LeftButton);
    QVERIFY(note->cmdEmail->isVisible());
}

void EmailTest::checkWindowAfterClick()
{
    // The window stays open with every pop-up hidden, nothing saved, and the next save click arms.
    QVERIFY(note->isVisible());
    QVERIFY(!note->cmdEmail->isVisible());
    for (auto *b : note->pctLED)
        QVERIFY(!b->isVisible());
    QVERIFY(!note->SavePending);
    QVERIFY(!dir->exists(QStringLiteral("Memovane 3.txt")));
    QTest::mouseClick(note->cmdSave, Qt::LeftButton);
    QVERIFY(note->SavePending);
    QVERIFY(!dir->exists(QStringLiteral("Memovane 3.txt")));
}

void EmailTest::email_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("works");
    const QString special = QStringLiteral("Tom & Jerry #1: 100% \"sure\"?\r\nZo\u00eb \u0142\u00f3d\u017a \u65e5\u672c");
    QTest::newRow("plain, handed over") << QStringLiteral("abc") << true;
    QTest::newRow("special, handed over") << special << true;
    QTest::newRow("plain, no handler") << QStringLiteral("abc") << false;
    QTest::newRow("special, no handler") << special << false;
}

void EmailTest::email()
{
    QFETCH(QString, text);
    QFETCH(bool, works);
    handOverWorks = works;
    openNote(text);
    QCOMPARE(note->Text1->text(), text);

    QTest::mouseClick(note->cmdEmail, Qt::LeftButton);
    QCOMPARE(handedOver.size(), 1);
    QCOMPARE(handedOver[0], desktop::mailLink(text));
    if (works) {
        QVERIFY(messages->messages.isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), Sentinel);
    } else {
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QCOMPARE(messages->messages.size(), 1);
        QCOMPARE(messages->messages[0].title, QStringLiteral("Note Copied to Clipboard"));
        QCOMPARE(messages->messages[0].text, CopiedText);
        QCOMPARE(messages->messages[0].icon, QMessageBox::NoIcon);
    }
    checkWindowAfterClick();
}

void EmailTest::textDeletedAfterSave()
{
    openNote(QStringLiteral("soon gone"));
    note->Text1->setText(QString());
    QTest::mouseClick(note->cmdEmail, Qt::LeftButton);
    QCOMPARE(handedOver.size(), 1);
    QCOMPARE(handedOver[0].toEncoded(), QByteArray("mailto:?body="));
}

QTEST_MAIN(EmailTest)
#include "tst_email.moc"
