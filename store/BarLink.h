#pragma once
// What the note and archive windows need of the bar. The bar implements it; tests may stand in.
#include <QtGlobal>

class BarLink {
public:
    virtual ~BarLink() = default;
    virtual void SizeTheNote(qint16 Note) = 0;
    virtual void ColorTheNote(qint16 Note) = 0;
    virtual void SetDefaultNote(qint16 Note) = 0;
    virtual void ResetTimer() = 0;
    // Opens the slot's note as a click on its number does, when it is closed.
    virtual void openNote(int slot) = 0;
    virtual quint32 ledColor(int slot) const = 0;
    virtual void setLedColor(int slot, quint32 windowsColor) = 0;
    virtual bool isTimerEnabled() const = 0;
    virtual void setTimerEnabled(bool enabled) = 0;
    virtual bool isBarVisible() const = 0;
};
