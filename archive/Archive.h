#pragma once
// "Notes from the Past": the deleted notes, one at a time from the newest, with recovery into a
// free slot and emptying of the whole archive.
#include "archive/ArchiveFile.h"
#include "platform/Controls.h"

#include <QWidget>

class Archive : public QWidget {
    Q_OBJECT
public:
    // The shared instance: created and loaded on first use, destroyed when it closes.
    static Archive *instance();
    static Archive *existingInstance();

    explicit Archive(QWidget *parent = nullptr);
    ~Archive() override;

    platform::Button *cmdPrevious = nullptr;
    platform::Button *cmdNext = nullptr;
    platform::Button *cmdRecover = nullptr;
    platform::Button *cmdDeleteArchive = nullptr;
    platform::Button *cmdExit = nullptr;
    platform::Button *cmdRecoverNote[20] = {};
    platform::Button *cmdDeleteAll = nullptr;
    platform::Label *lblTimeDate = nullptr;
    platform::TextBox *txtOldNote = nullptr;

    // Position of the record on show, 1 = the newest; 0 when nothing could be read.
    int ArchiveIndex = 1;
    archive::ShownRecord ShownRecord;

    void Form_Load();
    void Form_Unload();
    void Form_Click();
    void lblTimeDate_Click();
    void txtOldNote_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdExit_Click();
    void cmdRecover_Click();
    void cmdRecoverNote_Click(int Index);
    void cmdDeleteArchive_Click();
    void cmdDeleteAll_Click();

private:
    void ShowArchivedNote();
    void ColorArchivedNote();
    void HideRecoverChoices();

protected:
    void closeEvent(QCloseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
