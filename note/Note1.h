#pragma once
// The window of one open note: its text, the top row of controls and the pop-up columns.
#include "platform/Controls.h"
#include "platform/FileIO.h"

#include <QString>
#include <QWidget>

class Note1 : public QWidget {
    Q_OBJECT
public:
    // Creates the window and runs its Load. With PutOnTop set it becomes a topmost note shown
    // without taking the focus (see showOnTop); otherwise it stays an ordinary hidden window.
    explicit Note1(QWidget *parent = nullptr);

    // The designed yardstick of a note's geometry: cmdSave's left edge, width and height, in twips.
    static constexpr double SaveLeft = 2340, SaveWidth = 675, SaveHeight = 375;
    static constexpr int Border = 3; // the fixed dialog frame, in pixels

    QString Tag = QStringLiteral("1");
    bool SavePending = false;

    platform::Button *cmdColor = nullptr;
    platform::Button *cmdSize = nullptr;
    platform::Label *lblNoteNumber = nullptr;
    platform::Button *cmdDelete = nullptr;
    platform::Button *cmdSave = nullptr;
    platform::TextBox *Text1 = nullptr;
    platform::ColorButton *pctColor[8] = {};
    platform::Button *cmdPickSize[3] = {};
    platform::Button *cmdDeleteVerify = nullptr;
    platform::ColorButton *pctLED[4] = {};
    platform::Button *cmdEmail = nullptr;

    int slot() const { return Tag.toInt() - 1; }

    void Disappear(const bool &SaveInProcess);
    // The note's file gets the slot's record and this window's text; on failure nothing claims
    // a save (LED, NoteText and the file stay as they were) and the result says why.
    platform::FileResult SaveThisNote(const qint16 &LEDColor);

    // Shows a window loaded with PutOnTop above every ordinary window, without taking the focus.
    void showOnTop();

    // Places the text box and the window in twips.
    void placeText(double width, double height);
    void placeWindow(double left, double top, double width, double height);

    // Handlers, one per control and event.
    void Form_Load();
    void Text1_Change();
    void Text1_Click();
    void Form_Click();
    void lblNoteNumber_Click();
    void cmdColor_Click();
    void pctColor_Click(int Index);
    void cmdSize_Click();
    void cmdPickSize_Click(int Index);
    void cmdSave_Click();
    void pctLED_Click(int Index);
    void cmdDelete_Click();
    void cmdDeleteVerify_Click();
    void cmdEmail_Click();
    void Form_MouseMove(Qt::MouseButtons Button);
    void lblNoteNumber_MouseMove(Qt::MouseButtons Button);

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void place(QWidget *control, double left, double top, double width, double height);
    void storePosition();
    // A save asked for by the user: on failure the window stays open and the user is told.
    void saveAndClose(qint16 LEDColor);
    platform::ClickTracker m_click;
};
