#pragma once
// Message box in the ribbon look: themed title bar, icon, text, buttons with
// translated captions, and an optional time-out shown as a shrinking progress bar.
// exec() gives the button's number (prompt::Answer), 0 when the box is closed and
// -1 when the time-out ends it.
#include "common/Prompter.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

class QProgressBar;
class QPushButton;
class RibbonStyle;
class TitleBar;

class StyledMessageBox : public QDialog {
    Q_OBJECT
public:
    StyledMessageBox(const prompt::Box& box, const RibbonStyle* style, QWidget* parent = nullptr);

    int exec() override;
    QPushButton* button(prompt::Answer a) const;
    QProgressBar* progressBar() const { return progress_; }
    TitleBar* titleBar() const { return title_; }

private:
    void tick();

    prompt::Box box_;
    TitleBar* title_;
    QProgressBar* progress_ = nullptr;
    QList<QPair<prompt::Answer, QPushButton*>> buttons_;
    QTimer timer_;
    QElapsedTimer elapsed_;
};
