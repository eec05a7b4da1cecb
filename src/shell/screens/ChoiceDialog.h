#pragma once
// The choice dialog: one message line above groups of push buttons whose number,
// width and captions the caller gives (laid out by ChoiceLayout.h). The host form
// (`form1`, opened as `yyes`) stays hidden for 500 ms, then `yesno` lays it out and
// shows it; a button click is the only way out and gives "<group from 0>/<button from 1>".
#include "context/AppContext.h"
#include "shell/ChoiceLayout.h"

#include <QDialog>
#include <QString>
#include <QTimer>

class QLineEdit;
class QPushButton;

namespace shell {

// `form1`.
class ChoiceDialog : public QDialog {
    Q_OBJECT

public:
    explicit ChoiceDialog(const ChoiceValues& values, QWidget* parent = nullptr);

    // Waits hidden for the timer, lays out, shows and returns once a button has
    // been pressed (the modal runner's exec()).
    int exec() override;
    QString retval() const { return retval_; }
    // Lays the form out and shows it (the timer's first tick does this).
    void yesno();
    const ChoiceLayout& layoutApplied() const { return layout_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void pressed(int group, int button);

    ChoiceValues temp_;
    ChoiceLayout layout_;
    QString retval_;
    QTimer timer_;
    QLineEdit* text1_ = nullptr;
    bool done_ = false;
};
using form1 = ChoiceDialog;

// Opens the dialog as `yyes` through the modal runner ("form1"); its result goes to
// the program-wide retval (ctx.dialogs) and is returned.
QString openChoiceDialog(AppContext& ctx, const ChoiceValues& values, QWidget* parent = nullptr);

// The console's developer test: the two-by-two choice, its result shown in a box.
void bp_test(AppContext& ctx, QWidget* parent = nullptr);

}  // namespace shell
