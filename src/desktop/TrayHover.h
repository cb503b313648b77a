#pragma once
// The pointer over the program's notification-area icon, which Qt does not report: each system
// tells it its own way.
#include <QObject>
#include <memory>

namespace desktop {

class TrayHoverWatch : public QObject {
    Q_OBJECT
public:
    explicit TrayHoverWatch(QObject *parent = nullptr);
    ~TrayHoverWatch() override;

signals:
    void hovered();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace desktop
