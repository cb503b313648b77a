#pragma once
// "Notes from the Past": the deleted notes, one at a time from the newest, with recovery into a
// free slot and emptying of the whole archive.
#include "core/ArchiveFile.h"
#include "core/ArchiveReader.h"

#include <QWidget>
#include <array>
#include <functional>

class ClickableLabel;
class HoverButton;
class NoteSlots;
class NoteTextEdit;

class ArchiveWindow : public QWidget {
    Q_OBJECT
public:
    // `isNoteOpen` tells whether a slot's note window is open: such a slot is not free.
    ArchiveWindow(NoteSlots &noteSlots, std::function<bool(int slot)> isNoteOpen, QWidget *parent = nullptr);

    // Position of the record on show, 1 = the newest; 0 when nothing could be read.
    int position() const { return m_position; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    void onOlderClicked();
    void onNewerClicked();
    void onRecoverClicked();
    void onSlotChosen(int slot);
    void onEmptyClicked();
    void onEmptyConfirmed();

private:
    void showRecord();
    void colorRecord();
    void hideChoices();
    bool choicesShown() const;
    void setKeyboardOrder();
    bool isFree(int slot) const;

    NoteSlots &m_slots;
    std::function<bool(int)> m_isNoteOpen;
    int m_position = 1;
    core::ArchiveReader m_reader;
    core::ShownRecord m_shownRecord;

    HoverButton *m_olderButton = nullptr;
    HoverButton *m_newerButton = nullptr;
    HoverButton *m_recoverButton = nullptr;
    HoverButton *m_emptyButton = nullptr;
    HoverButton *m_exitButton = nullptr;
    std::array<HoverButton *, 20> m_slotChoices = {};
    HoverButton *m_confirmEmptyButton = nullptr;
    ClickableLabel *m_deletedOnLabel = nullptr;
    NoteTextEdit *m_text = nullptr;
};
