#pragma once
// The choice dialog: one message line above groups of push buttons whose number,
// width and captions the caller gives. The host form (`form1`, opened as `yyes`)
// stays hidden for 500 ms, then `yesno` lays it out and shows it; a button click
// is the only way out and gives "<group from 0>/<button from 1>".
#include "context/AppContext.h"

#include <QDialog>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

class QLineEdit;
class QPushButton;

namespace shell {

struct ChoiceGroupLayout {
    QString name;          // Cr_CmdGrp01, Cr_CmdGrp02, ...
    int tabIndex = 0;      // the group's number in the result
    QRect geometry;        // in the form
    QString caption;       // shown on every button of the group
    QList<QRect> buttons;  // in the group
};

struct ChoiceLayout {
    QString caption;
    QSize size;
    QRect message;
    QString messageText;
    int buttonWidth = 0;
    QList<ChoiceGroupLayout> groups;
};

// The captions of `count` groups: `m_leng` code-page-949 bytes each, starting
// after the second comma of `str1` (at its start when it has fewer than two).
QStringList choiceCaptions(const QString& str1, int m_leng, int count);
// Geometry of the form for the values of `yesno`; `y_no` of 0 or less means 1.
ChoiceLayout yesnoLayout(const QString& msg, const QString& msg_chk, int mcount, int m_leng, const QString& str1,
                         int y_no);

// The seven values the dialog is opened with (`temp1` to `temp7`).
struct ChoiceValues {
    QString msg;
    QString msg_chk;
    int mcount = 1;
    int m_leng = 1;
    QString str1;
    int y_no = 0;
    int yes_row = 0;  // not used
};

// `form1`.
class ChoiceDialog : public QDialog {
    Q_OBJECT

public:
    explicit ChoiceDialog(const ChoiceValues& values, QWidget* parent = nullptr);

    // Waits hidden for the timer, lays out, shows and returns the result once a
    // button has been pressed.
    QString run();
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

// Opens the dialog as `yyes` and returns its result.
QString openChoiceDialog(AppContext& ctx, const ChoiceValues& values, QWidget* parent = nullptr);

// The console's developer test: the two-by-two choice, its result shown in a box.
void bp_test(AppContext& ctx, QWidget* parent = nullptr);
ChoiceValues bpTestValues();

}  // namespace shell
