#pragma once
// A batch-panel port that records the frames sent to it; closed, it refuses them.
#include "readymix/PanelLink.h"

#include <QByteArray>
#include <QList>

struct RecordingPort : readymix::PanelPort {
    bool open = true;
    QList<QByteArray> frames;
    bool isOpen() const override { return open; }
    bool send(const QByteArray& b) override
    {
        if (!open) return false;
        frames << b;
        return true;
    }
};
