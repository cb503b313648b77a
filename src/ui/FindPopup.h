#pragma once
// The find field: a pop-up of its own beside the window it finds for, so that window's designed
// layout stays as it is. Keyboard alone: Enter or F3 steps to the next match, Shift with them to the
// previous one, Escape closes it. What was found is shown beside the field and told to a screen
// reader.
#include <QFrame>

class QLabel;
class QLineEdit;

namespace ui {

class FindPopup : public QFrame {
    Q_OBJECT
public:
    // `owner` is the window it finds for, which it stands beside.
    explicit FindPopup(QWidget *owner);

    // Shows it below the owner (above it where the screen has no room) with the keyboard in the
    // field, its word selected, so that typing replaces it.
    void popUp();
    QString word() const;
    void setWord(const QString &word);
    // What was found, beside the field; `tell` speaks it to a screen reader too.
    void showFound(const QString &text, bool tell);
    QString foundText() const;
    // The keyboard back in the field, where a step in the owner (a button disabled there) took it.
    void keepKeyboard();

signals:
    void wordChanged(const QString &word);
    void nextWanted();
    void previousWanted();
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *m_owner;
    QLineEdit *m_field = nullptr;
    QLabel *m_found = nullptr;
    bool m_wasActive = false;
};

} // namespace ui
