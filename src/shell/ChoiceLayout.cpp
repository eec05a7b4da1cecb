/*
 * Works out the size, captions and button rectangles of the choice form from plain values, without
 * creating a widget. yesnoLayout() takes its captions from choiceCaptions(), and bpTestValues()
 * supplies a sample set of inputs.
 */
#include "shell/ChoiceLayout.h"

#include "common/Cp949.h"

namespace shell {

namespace {
constexpr int kButtonHeight = 25;
constexpr int kButtonPitch = 27;
}  // namespace

QStringList choiceCaptions(const QString& str1, int m_leng, int count)
{
    const QByteArray bytes = cp949::encode(str1);
    int start = 0;  // byte offset of the first caption
    // Searching bytes is enough: the comma's code is never the second byte of a code page 949
    // character.
    const int first = bytes.indexOf(',');
    const int second = first < 0 ? -1 : bytes.indexOf(',', first + 1);
    if (second >= 0) start = second + 1;
    QStringList out;
    for (int i = 0; i < count; ++i) out.append(cp949::slice(bytes, start + m_leng * i + 1, m_leng));
    return out;
}

ChoiceLayout yesnoLayout(const QString& msg, const QString& msg_chk, int mcount, int m_leng, const QString& str1,
                         int y_no)
{
    const int rows = y_no <= 0 ? 1 : y_no;
    // A negative count gives no groups, leaving a form 20 wide.
    const int groups = qMax(0, mcount);
    ChoiceLayout l;
    l.caption = msg_chk;
    l.buttonWidth = m_leng * 10 + 10;
    const int w = l.buttonWidth;
    // For m_leng 4, three groups and one row, w is 50 and the form is 200 by 90.
    l.size = QSize((w + 10) * groups + 20, 90 + (rows - 1) * kButtonPitch);
    l.message = QRect(3, 10, l.size.width() - 6, 25);
    l.messageText = msg;
    const QStringList captions = choiceCaptions(str1, m_leng, groups);
    for (int i = 1; i <= groups; ++i) {
        ChoiceGroupLayout g;
        g.name = QStringLiteral("Cr_CmdGrp%1").arg(i, 2, 10, QLatin1Char('0'));
        g.tabIndex = i - 1;
        g.caption = captions.value(i - 1);
        for (int j = 0; j < rows; ++j) g.buttons.append(QRect(0, j * kButtonPitch, w, kButtonHeight));
        // Placed in form coordinates, while the button rectangles above are relative to their
        // group.
        g.geometry = QRect((i - 1) * (w + 10) + 10, 50, w, (rows - 1) * kButtonPitch + kButtonHeight);
        l.groups.append(g);
    }
    return l;
}

ChoiceValues bpTestValues()
{
    return {QStringLiteral("선택 하십시요."), QStringLiteral("선택"), 2, 8, QStringLiteral("   예    선  택  취  소 "), 2, 15};
}

}  // namespace shell
