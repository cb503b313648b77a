#pragma once
// A note's due time, from its window: the number's context menu (also from the context-menu key,
// Shift+F10, and Ctrl+T for the dialog at once), the dialog, and the clock at the number while
// the time came and the note was not looked at.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

namespace core {
class DueTimes;
}

namespace ui {

class DueDialog;
class DueMark;

class NoteDue : public QObject {
    Q_OBJECT
public:
    // `number` the note's number, in `note`.
    NoteDue(QWidget *note, QWidget *number, int slot);

    // Null: the note has no due time to offer.
    void setDueTimes(core::DueTimes *due);
    // The number's menu, at the number.
    void popUpMenu();
    void openDialog();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMark();

    QWidget *m_note;
    QWidget *m_number;
    const int m_slot;
    QPointer<core::DueTimes> m_due;
    DueMark *m_mark = nullptr;
    QPointer<DueDialog> m_dialog;
    QElapsedTimer m_markedFor; // since the mark came
};

} // namespace ui
