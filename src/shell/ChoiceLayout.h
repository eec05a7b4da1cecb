#pragma once
// The layout of the choice dialog (`form1`): one message line above groups of push
// buttons whose number, width and captions the caller gives.
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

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

// The values of the console's developer test (bp_test): two by two buttons.
ChoiceValues bpTestValues();

}  // namespace shell
