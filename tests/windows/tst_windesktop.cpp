// What the Windows program looks at before its first window.
#include "desktop/QtPlatform.h"

#include <QTest>

class TestWinDesktop : public QObject {
    Q_OBJECT
private slots:
    void displayNeedsNoVariable();
};

// Windows sets neither DISPLAY nor WAYLAND_DISPLAY: the program starts all the same.
void TestWinDesktop::displayNeedsNoVariable()
{
    QVERIFY(!desktop::lacksDisplay([](const char *) { return QString(); }));
}

QTEST_GUILESS_MAIN(TestWinDesktop)
#include "tst_windesktop.moc"
