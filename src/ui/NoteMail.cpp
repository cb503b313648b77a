#include "ui/NoteMail.h"

#include "desktop/MailLink.h"
#include "desktop/Messages.h"
#include "desktop/Shell.h"
#include "desktop/System.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace ui {

namespace {
// The note window's own texts, translated where they always were.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(ui::NoteWindow)
};

QString copiedText()
{
    return desktop::onWindows()
               ? Texts::tr("Memovane has copied the text of this note onto the Windows Clipboard.  Now, go "
                           "to your email program and paste it into a new message.")
               : Texts::tr("Memovane has copied the text of this note onto the clipboard.  Now, go "
                           "to your email program and paste it into a new message.");
}

// A hand-over the system cannot confirm may have reached no mail program at all; the text is not
// lost either way.
QString alsoCopiedText()
{
    return desktop::onWindows()
               ? Texts::tr("Memovane has handed this note to your email program, but cannot tell whether a new "
                           "message opened.  In case none did, it has also copied the text of this note onto the "
                           "Windows Clipboard: go to your email program and paste it into a new message.")
               : Texts::tr("Memovane has handed this note to your email program, but cannot tell whether a new "
                           "message opened.  In case none did, it has also copied the text of this note onto the "
                           "clipboard: go to your email program and paste it into a new message.");
}
} // namespace

void mailNoteText(QWidget *note, const QString &text)
{
    const desktop::HandOver handed = desktop::openUrl(desktop::mailLink(text));
    if (handed == desktop::HandOver::Taken)
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    desktop::showMessage(note, Texts::tr("Note Copied to Clipboard"),
                         handed == desktop::HandOver::Failed ? copiedText() : alsoCopiedText());
}

} // namespace ui
