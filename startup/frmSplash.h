#pragma once
// The first window: the product's name and version for two seconds, or until a key or a click;
// then the bar of this copy, or the other copy's bar brought forward.
#include "platform/Controls.h"

#include <QFrame>
#include <QTimer>
#include <QWidget>

namespace platform {
class SingleInstance;
}

// A frame that reports a click on its own surface.
class SplashFrame : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

class frmSplash : public QWidget {
    Q_OBJECT
public:
    // The shared instance, created (and loaded) on first use.
    static frmSplash *instance();
    static frmSplash *existingInstance();

    explicit frmSplash(QWidget *parent = nullptr);
    ~frmSplash() override;

    static constexpr int Border = 3; // the fixed dialog frame, in pixels

    SplashFrame *Frame1 = nullptr;
    platform::Label *imgLogo = nullptr;
    platform::Label *lblCompanyProduct = nullptr;
    platform::Label *lblProductName = nullptr;
    platform::Label *lblPlatform = nullptr;
    platform::Label *lblVersion = nullptr;
    platform::Label *lblNotice = nullptr;
    platform::Label *lblCompany = nullptr;
    platform::Label *lblWarning = nullptr;
    platform::Label *lblCustomization = nullptr;
    platform::Label *lblTopLine = nullptr;
    QTimer *Timer1 = nullptr;

    void Form_Load();
    void Form_KeyPress(int KeyAscii);
    void Frame1_Click();
    void imgLogo_Click();
    void lblCompanyProduct_Click();
    void lblProductName_Click();
    void lblPlatform_Click();
    void lblVersion_Click();
    void lblNotice_Click();
    void lblCompany_Click();
    void lblWarning_Click();
    void lblTopLine_Click();
    void Timer1_Timer();

    // The start routine. It runs once: a tick, key or click while it runs or after it is ignored.
    void StartProgram();
    bool hasStarted() const { return m_started; }

    // Shows the splash centred on the screen, out of the taskbar.
    void showCentred();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The texts sized, the logo and icon drawn: done once the window is on its way to the screen.
    void prepareFirstFrame();

    bool m_loaded = false;
    bool m_prepared = false;
    bool m_started = false;
};

// What a copy does with its bar when a later copy starts: brings it forward unless it is hidden.
bool bringBarForward();
