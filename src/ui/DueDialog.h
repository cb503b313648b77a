#pragma once
// The date and time at which a note comes forward by itself: picked, cleared, or left as it was.
// Keyboard only: the field has the keyboard, Enter sets, Escape leaves.
#include <QDateTime>
#include <QDialog>

#include <optional>

class QDateTimeEdit;
class QPushButton;

namespace ui {

class DueDialog : public QDialog {
    Q_OBJECT
public:
    // `current` the note's time now, if it has one; otherwise the field offers `now` plus an hour.
    DueDialog(int slot, const std::optional<QDateTime> &current, const QDateTime &now, QWidget *parent = nullptr);

    QDateTime chosen() const;

signals:
    void setChosen(const QDateTime &when);
    void clearChosen();

private:
    QDateTimeEdit *m_edit = nullptr;
    QPushButton *m_clear = nullptr;
};

} // namespace ui
