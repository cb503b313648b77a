#include "ui/DueDialog.h"

#include "core/notes/NoteNumber.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

DueDialog::DueDialog(int slot, const std::optional<QDateTime> &current, const QDateTime &now, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dueDialog"));
    const int number = core::numberOf(slot);
    setWindowTitle(tr("Due time of note %1").arg(number));
    // Above the notes, which are above every other window.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *label = new QLabel(tr("At this time note %1 comes forward, also when it is closed:").arg(number), this);
    label->setWordWrap(true);

    QDateTime offered = current ? current->toLocalTime() : now.toLocalTime().addSecs(3600);
    offered.setTime(QTime(offered.time().hour(), offered.time().minute()));
    m_edit = new QDateTimeEdit(offered, this);
    m_edit->setObjectName(QStringLiteral("dueTimeEdit"));
    m_edit->setCalendarPopup(true);
    m_edit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') +
                             QLocale().timeFormat(QLocale::ShortFormat));
    m_edit->setAccessibleName(tr("Due time of note %1").arg(number));
    label->setBuddy(m_edit);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Set"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("setDueButton"));
    m_clear = buttons->addButton(tr("Clear due time"), QDialogButtonBox::DestructiveRole);
    m_clear->setObjectName(QStringLiteral("clearDueButton"));
    m_clear->setEnabled(current.has_value());
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        emit setChosen(chosen());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        emit clearChosen();
        accept();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    m_edit->setFocus();
}

QDateTime DueDialog::chosen() const
{
    return m_edit->dateTime();
}

} // namespace ui
