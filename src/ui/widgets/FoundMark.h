#pragma once
// A bar under a number on the bar: that note holds the word being looked for. A widget of its own
// over the button, so that it stands beside any other mark the button carries.
#include <QWidget>

namespace ui {

class FoundMark : public QWidget {
public:
    // Laid over the bottom of `button`, hidden until shown.
    explicit FoundMark(QWidget *button);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ui
