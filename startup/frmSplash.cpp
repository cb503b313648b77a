#include "startup/frmSplash.h"

#include "bar/Notes.h"
#include "platform/AppServices.h"
#include "platform/Controls.h"
#include "platform/Messages.h"
#include "platform/Pictures.h"
#include "platform/SingleInstance.h"
#include "platform/Units.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace {
frmSplash *s_instance = nullptr;

const QString AlreadyRunning = QStringLiteral(
    "Memovane is already running, and is set to auto-hide. To show it, move your mouse pointer over the yellow "
    "note shown in the system tray.");

const QString Tagline = QStringLiteral("Sticky notes on top");
const QString PlatformLine = QStringLiteral("Windows 95, 98, ME, 2000, XP, and Vista");
const QString NoticeWord = QStringLiteral("Copyright \u00a9");
const QString NoticeYears = QStringLiteral("2026");
const QString MakerLine = QStringLiteral("Made by the Memovane team");
const QString RightsWarning = QStringLiteral("This program is protected by copyright law.");
const QString CustomisationLine = QStringLiteral("Standard edition");

// A label that takes the size of its text keeps the edge its alignment holds: the right edge when
// right-aligned, the centre when centred, the left edge otherwise.
void sizeToText(QLabel *label)
{
    const QFontMetrics metrics(label->font());
    const QSize size(metrics.horizontalAdvance(label->text()), metrics.height());
    QRect r = label->geometry();
    const Qt::Alignment horizontal = label->alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        r.setLeft(r.right() + 1 - size.width());
    else if (horizontal & Qt::AlignHCenter)
        r.setLeft(r.center().x() - size.width() / 2);
    r.setSize(size);
    label->setGeometry(r);
}

// Sends the requests made so far (the map among them) to the X server now, not when the event
// loop next waits.
void flushToServer()
{
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (xcb_connection_t *c = x11->connection())
            xcb_flush(c);
}
} // namespace

void SplashFrame::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void SplashFrame::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

frmSplash *frmSplash::instance()
{
    if (!s_instance) {
        s_instance = new frmSplash;
        s_instance->Form_Load();
    }
    return s_instance;
}

frmSplash *frmSplash::existingInstance()
{
    return s_instance;
}

frmSplash::frmSplash(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    s_instance = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(platform::px(7380) + 2 * Border, platform::px(4245) + 2 * Border);

    Frame1 = new SplashFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(platform::pxRect(150, 60, 7080, 4050).translated(Border, Border));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken); // an etched line, as a frame without title
    Frame1->setLineWidth(1);
    Frame1->setMidLineWidth(0);

    auto label = [this](const char *name, double left, double top, double width, double height,
                        const QString &text, Qt::Alignment alignment, double points, bool bold) {
        auto *l = new platform::Label(Frame1);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(platform::pxRect(left, top, width, height));
        l->setAlignment(alignment | Qt::AlignTop);
        l->setFont(platform::designFont(QStringLiteral("Arial"), points, bold));
        l->setText(text);
        return l;
    };

    imgLogo = new platform::Label(Frame1);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(platform::pxRect(720, 840, 960, 960));
    imgLogo->setScaledContents(true);

    const auto left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
    lblCompanyProduct = label("lblCompanyProduct", 2520, 720, 3375, 495, Tagline, left, 18, true);
    lblProductName = label("lblProductName", 2520, 1200, 3375, 855, QStringLiteral("Memovane"), centre, 32.25, true);
    lblPlatform = label("lblPlatform", 765, 2340, 6090, 360, PlatformLine, right, 15.75, true);
    lblVersion = label("lblVersion", 5970, 2700, 885, 285, QStringLiteral("Version"), right, 12, true);
    lblNotice = label("lblNotice", 4440, 3180, 2415, 255, QString(), right, 8.25, false);
    lblCompany = label("lblCompany", 4440, 3390, 2415, 255, MakerLine, right, 8.25, false);
    lblWarning = label("lblWarning", 240, 3600, 6615, 195, RightsWarning, left, 8.25, false);
    lblCustomization = label("lblCustomization", 4680, 3600, 2160, 300, CustomisationLine, right, 8.25, false);
    lblTopLine = label("lblTopLine", 120, 240, 6855, 255, QString(), right, 8.25, false);

    for (QLabel *l : {lblNotice, lblCompany, lblWarning, lblCustomization, lblTopLine})
        l->setWordWrap(true);

    connect(Frame1, &SplashFrame::clicked, this, &frmSplash::Frame1_Click);
    connect(imgLogo, &platform::Label::clicked, this, &frmSplash::imgLogo_Click);
    connect(lblCompanyProduct, &platform::Label::clicked, this, &frmSplash::lblCompanyProduct_Click);
    connect(lblProductName, &platform::Label::clicked, this, &frmSplash::lblProductName_Click);
    connect(lblPlatform, &platform::Label::clicked, this, &frmSplash::lblPlatform_Click);
    connect(lblVersion, &platform::Label::clicked, this, &frmSplash::lblVersion_Click);
    connect(lblNotice, &platform::Label::clicked, this, &frmSplash::lblNotice_Click);
    connect(lblCompany, &platform::Label::clicked, this, &frmSplash::lblCompany_Click);
    connect(lblWarning, &platform::Label::clicked, this, &frmSplash::lblWarning_Click);
    connect(lblTopLine, &platform::Label::clicked, this, &frmSplash::lblTopLine_Click);
    // lblCustomization takes its clicks and does nothing with them.

    Timer1 = new QTimer(this);
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
    Timer1->start();
}

frmSplash::~frmSplash()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void frmSplash::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                            .arg(platform::versionMajor())
                            .arg(platform::versionMinor())
                            .arg(platform::versionRevision()));
    if (m_prepared)
        sizeToText(lblVersion);
    lblNotice->setText(NoticeWord + QLatin1Char(' ') + NoticeYears);
}

void frmSplash::showCentred()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - rect().center());
    show();
    activateWindow(); // keys typed now are for the splash
    platform::setSkipTaskbar(this);
    // Mapped first, then measured and drawn: the texts' sizes need the font database (most of the
    // time to the first frame), which is loaded while the server and window manager map the
    // window. Nothing is painted before the event loop runs again, so the first frame is complete.
    flushToServer();
    prepareFirstFrame();
}

void frmSplash::prepareFirstFrame()
{
    if (m_prepared)
        return;
    m_prepared = true;
    for (QLabel *l : {lblCompanyProduct, lblProductName, lblPlatform, lblVersion})
        sizeToText(l);
    imgLogo->setPixmap(QIcon(QStringLiteral(":/icons/logo.svg")).pixmap(imgLogo->size(), devicePixelRatioF()));
    setWindowIcon(platform::windowPicture("memovane"));
}

void frmSplash::keyPressEvent(QKeyEvent *event)
{
    // Only keys that type a character, as a key press counts here.
    if (event->text().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    Form_KeyPress(event->text().at(0).unicode());
}

void frmSplash::Form_KeyPress(int)
{
    StartProgram();
}

void frmSplash::Frame1_Click() { StartProgram(); }
void frmSplash::imgLogo_Click() { StartProgram(); }
void frmSplash::lblCompanyProduct_Click() { StartProgram(); }
void frmSplash::lblProductName_Click() { StartProgram(); }
void frmSplash::lblPlatform_Click() { StartProgram(); }
void frmSplash::lblVersion_Click() { StartProgram(); }
void frmSplash::lblNotice_Click() { StartProgram(); }
void frmSplash::lblCompany_Click() { StartProgram(); }
void frmSplash::lblWarning_Click() { StartProgram(); }
void frmSplash::lblTopLine_Click() { StartProgram(); }

void frmSplash::Timer1_Timer()
{
    StartProgram();
}

void frmSplash::StartProgram()
{
    // The message below runs its own event loop, in which the timer keeps ticking.
    if (m_started)
        return;
    m_started = true;

    // Lives as long as the program: later copies find this one through it.
    auto *guard = new platform::SingleInstance(platform::programDirectory(), qApp);
    const platform::SingleInstance::Outcome outcome = guard->claim();
    if (outcome == platform::SingleInstance::Outcome::First) {
        Notes::instance();
        guard->answerRequests(bringBarForward);
        close();
        return;
    }
    delete guard;
    if (outcome == platform::SingleInstance::Outcome::Shown) {
        platform::processEvents();
        platform::endProgram();
        return;
    }
    platform::showMessage(this, QStringLiteral("Memovane"), AlreadyRunning, QMessageBox::Information);
    platform::endProgram();
}

void frmSplash::paintEvent(QPaintEvent *)
{
    platform::paintDialogFrame(this, Border);
}

bool bringBarForward()
{
    Notes *bar = Notes::existingInstance();
    // Hidden in auto-hide mode: only the icon brings it back.
    if (!bar || !bar->isVisible())
        return false;
    // The icon's way back: restored if minimised, shown and raised; then activated, as a start
    // by the user hands it the keyboard.
    bar->Form_MouseMove(512, 0);
    bar->activateWindow();
    return true;
}
