#pragma once
// The real modal runner: shows the dialog and waits in its own event loop.
#include "context/ModalRunner.h"

namespace ui {

class ExecModalRunner : public ModalRunner {
public:
    int run(QObject& window, const QString& name) override;
};

}  // namespace ui
