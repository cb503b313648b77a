#pragma once
// The bar: 20 note buttons with their LEDs and the archive button. Closing it ends the program.
#include "platform/Controls.h"
#include "platform/FileIO.h"
#include "store/BarLink.h"

#include <QTimer>
#include <QWidget>

// What the command-line text asks for: any text turns auto-hide on, and a leading number from
// 1 to 20 sets the countdown in seconds.
struct AutoHideRequest {
    bool autoHide = false;
    int intervalMs = 4000;
};
AutoHideRequest readCommandLine(const QString &text, int designedIntervalMs = 4000);

class Notes : public QWidget, public BarLink {
    Q_OBJECT
public:
    // The shared instance, created (and loaded) on first use.
    static Notes *instance();
    static Notes *existingInstance();

    explicit Notes(QWidget *parent = nullptr);
    ~Notes() override;

    platform::Button *cmdMakeNote[20] = {};
    platform::Led *ledActive[20] = {};
    platform::Button *cmdArchive = nullptr;
    QTimer *Timer1 = nullptr;

    void Form_Load();
    // The orderly end: saves every open note and the bar's position, then ends the program.
    // When a note cannot be saved and the user can be asked (`interactive`), the end is called
    // off once so that the text can be rescued; false then.
    bool Form_Unload(bool interactive);
    // The desktop saves its session: every open note and the bar's place are written as on
    // closing, and the program goes on. Failures go to the error output (nobody may be there to
    // answer a message); the close that ends a log-out tries again and tells the user.
    void saveForSession();

    void cmdMakeNote_Click(int Index);
    void ledActive_Click(int Index);
    void cmdArchive_Click();
    void cmdMakeNote_MouseMove(int Index);
    void ledActive_MouseMove(int Index);
    void cmdArchive_MouseMove();
    void Form_MouseMove(double X, double Y);
    void Form_MouseDown(Qt::MouseButton Button);
    void Form_Resize();
    void Timer1_Timer();

    // BarLink
    void SizeTheNote(qint16 Note) override;
    void ColorTheNote(qint16 Note) override;
    void SetDefaultNote(qint16 Note) override;
    void ResetTimer() override;
    void openNote(int slot) override;
    quint32 ledColor(int slot) const override;
    void setLedColor(int slot, quint32 windowsColor) override;
    bool isTimerEnabled() const override;
    void setTimerEnabled(bool enabled) override;
    bool isBarVisible() const override;

    bool isMinimised() const { return windowState() & Qt::WindowMinimized; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void createButton(int i);
    // Saves every open note with the importance in its record; the errors of those that failed.
    QStringList saveOpenNotes();
    platform::FileResult saveBarPosition();
    void hideBar();
    QPoint m_pressedAt;
    bool m_loaded = false;
    bool m_ending = false;
    bool m_unloadWarned = false;
};
