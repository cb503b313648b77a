#pragma once
// Keys as the keyboard sends them: each a press and its release, straight to the widget. Header
// only, so that child programs without Qt Test can type too.
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace testsupport {

inline void pressKey(QWidget *target, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// Types one character at a time; a line feed is the Return key.
inline void type(QWidget *target, const QString &text)
{
    for (QChar c : text) {
        const bool enter = c == QLatin1Char('\n');
        pressKey(target, enter ? Qt::Key_Return : Qt::Key_unknown, enter ? QStringLiteral("\r") : QString(c));
    }
}

} // namespace testsupport
