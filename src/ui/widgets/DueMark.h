#pragma once
// A small clock face at a note's number: the note's due time came and the note was not looked at
// since. Dark and colourless, so that it says nothing of the importance the light shows; painted,
// as the unsafe-typing mark is.
#include <QWidget>

namespace ui {

class DueMark : public QWidget {
public:
    explicit DueMark(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ui
