/*
 * Reads fixed-width settings files into ProgramState. Each public reader gives readSettings a file
 * name, a length and a layout; the bytes are read, the parser for that layout fills the fields,
 * and derive() then completes some of them in place. derive() also runs when the file could not be
 * opened, working on the values already in the state. A refused entity view is held back as text
 * and thrown only after both steps.
 */
#include "shell/Settings.h"

#include "common/Cp949.h"
#include "common/Prompter.h"
#include "common/WorkFolder.h"
#include "platform/tables/Cursor.h"

#include <QFile>

namespace shell {
namespace {

// One field read at a 1-based byte position.
struct Bytes {
    // Only a reference, so the array must outlive this object.
    const QByteArray& data;
    QString text(int pos, int width) const { return cp949::slice(data, pos, width); }
    QString trimmed(int pos, int width) const { return text(pos, width).trimmed(); }
    int number(int pos, int width) const { return leadingNumber(text(pos, width)); }
};

// ConfigChu and ReadyMixChu both belong to a file named config.chu but place their fields
// differently, so the layout cannot be told from the file name.
enum class Layout { ConfigChu, Config1Chu, ConfigLis, ReadyMixChu };

struct Reader {
    const char* file;
    int length;
    Layout layout;
    bool derivesProduct;  // the ready-mix reader leaves jepum_jong alone
};

// With base 11, slot 1 has its port at byte 11 and its speed at 12 to 16, and slot 2 has its port
// at 23. With base 9 these are 9, 10 to 14 and 21. The data byte goes to com1_data and com2_data
// for ready-mix, otherwise to com1_data1 and com2_data1.
void readSlots12(ProgramState& s, const Bytes& b, int base, bool readyMix)
{
    // Slot 1 starts at `base`, slot 2 twelve bytes later.
    s.com1_port = b.text(base, 1);
    s.com1_speed = b.text(base + 1, 5);
    s.com1_chk = b.text(base + 6, 1);
    (readyMix ? s.com1_data : s.com1_data1) = b.text(base + 7, 1);
    s.com1_stop = b.text(base + 8, 1);
    s.com2_port = b.text(base + 12, 1);
    s.com2_speed = b.text(base + 13, 5);
    s.com2_chk = b.text(base + 18, 1);
    (readyMix ? s.com2_data : s.com2_data1) = b.text(base + 19, 1);
    s.com2_stop = b.text(base + 20, 1);
}

// The entity view of byte 57: 1 own entity, 2 entity '002', 3 all. Anything else
// would leave the entity code empty, so it is refused, the byte and the file named;
// the start-up's view stays.
bool isEntityView(const QString& view) { return view == u"1" || view == u"2" || view == u"3"; }

QString entityViewProblem(const Bytes& b, const char* file)
{
    const QString view = b.text(57, 1);
    if (isEntityView(view)) return {};
    // Three cases are told apart: the file ends before byte 57, the byte is a blank, or it is
    // another character, which is shown in quotes.
    const QString shown = view.isEmpty() ? QStringLiteral("없음") : view.trimmed().isEmpty() ? QStringLiteral("빈칸") : u'\'' + view + u'\'';
    return QStringLiteral("환경 화일 오류: %1 의 57번째 바이트(법인 구분)가 %2 입니다. 1(자사), 2(법인 002), 3(전체) 중 하나여야 합니다.")
        .arg(QString::fromLatin1(file), shown);
}

// The two 126-byte files; `wide` is config1.chu (1-byte ports, 5-byte speeds, 60-byte folder).
void parse126(ProgramState& s, const QByteArray& data, bool wide)
{
    const Bytes b{data};
    s.com1_use = b.text(1, 1);
    s.com2_use = b.text(2, 1);
    s.com3_use = b.text(3, 1);
    s.com4_use = b.text(4, 1);
    s.lpt = b.number(5, 1);
    s.drv = b.text(6, 1);
    s.bpan = b.text(7, 1);
    readSlots12(s, b, 11, false);
    // Port and speed together take six bytes in either form: 1 + 5 when wide, 2 + 4 otherwise.
    // Slot 3 thus fills bytes 35 to 40 and slot 4 bytes 47 to 52, and the fields after them sit at
    // the same positions in both files.
    if (wide) {
        s.com3_port = b.text(35, 1);
        s.com3_speed = b.text(36, 5);
        s.com4_port = b.text(47, 1);
        s.com4_speed = b.text(48, 5);
    } else {
        s.com3_port = b.text(35, 2);
        s.com3_speed = b.text(37, 4);
        s.com4_port = b.text(47, 2);
        s.com4_speed = b.text(49, 4);
    }
    s.com3_chk = b.text(41, 1);
    s.com3_data1 = b.text(42, 1);
    s.com3_stop = b.text(43, 1);
    s.com4_chk = b.text(53, 1);
    s.com4_data1 = b.text(54, 1);
    s.com4_stop = b.text(55, 1);
    s.ram_d = b.text(56, 1);
    if (const QString view = b.text(57, 1); isEntityView(view)) s.company_jong = view.toInt();
    s.ch_nolo = b.text(58, 4);
    s.as_re = b.text(62, 1);
    s.sha_d = b.text(63, 1);
    s.t_majin = b.number(64, 2);
    // The wide folder covers bytes 66 to 125, which in the other file hold the folder, net_ip and
    // net_port. Reading config1.chu therefore leaves net_ip and net_port as they were.
    if (wide) {
        s.def_dir = b.trimmed(66, 60);
    } else {
        s.def_dir = b.trimmed(66, 15);
        s.net_ip = b.trimmed(81, 15);
        s.net_port = b.trimmed(96, 5);
    }
}

void parseReadyMix(ProgramState& s, const QByteArray& data)
{
    const Bytes b{data};
    s.com1_use = b.text(1, 1);
    s.com2_use = b.text(2, 1);
    s.lpt = b.number(3, 1);
    s.drv = b.text(4, 1);
    s.bpan = b.text(5, 1);
    readSlots12(s, b, 9, true);
    s.ram_d = b.text(30, 1);
    s.company = b.number(31, 1);
    s.ch_nolo = b.text(32, 4);
    s.as_re = b.text(36, 1);
    s.sha_d = b.text(37, 1);
    s.t_majin = b.number(38, 2);
    s.def_dir = b.trimmed(40, 20);
}

// This layout has no port settings, so the com fields keep their earlier values.
void parseStatus(ProgramState& s, const QByteArray& data)
{
    const Bytes b{data};
    s.lpt = b.number(1, 1);
    s.drv = b.text(2, 1);
    s.bpan = b.text(3, 1);
    s.ram_d = b.text(4, 1);
    s.company = b.number(5, 1);
    s.ch_nolo = b.text(6, 4);
    s.as_re = b.text(10, 1);
    s.sha_d = b.text(11, 1);
    s.t_majin = b.number(12, 2);
    s.def_dir = b.trimmed(14, 60);
    s.id_chk = b.trimmed(74, 15);
    // Bytes 89-98 hold a password that nothing uses; it is not kept.
}

// Values derived after the fields, also when the file could not be opened.
void derive(ProgramState& s, bool product)
{
    // Only the first character counts: "d", "D:" and "D:\" each end as one letter and a colon, and
    // a blank gives "G:".
    const QString letter = s.sha_d.trimmed().left(1);
    s.sha_d = letter.isEmpty() ? QStringLiteral("G:") : letter + u':';
    const QString folder = s.def_dir.trimmed();
    // C:\DATA becomes C:\DATA\, ready for a file name to follow; an empty folder stays empty and
    // does not turn into a lone backslash.
    s.def_dir = folder.isEmpty() ? QString() : folder + u'\\';
    if (product) s.jepum_jong = s.as_re == u"G" ? 2 : 1;
}

bool readSettings(ProgramState& s, const WorkFolder& folder, Prompter& prompter, const Reader& r)
{
    QFile file(folder.resolve(QString::fromLatin1(r.file)));
    const bool opened = file.open(QIODevice::ReadOnly);
    QString problem;
    if (!opened) {
        prompter.tell(QString(), settingsOpenFailedText());
    } else {
        // Reads at most the layout's length; anything beyond it in the file is ignored.
        const QByteArray data = file.read(r.length);
        file.close();
        // Kept for now and thrown after derive(), so the other fields are complete when the error
        // is reported.
        if (r.layout == Layout::ConfigChu || r.layout == Layout::Config1Chu) problem = entityViewProblem(Bytes{data}, r.file);
        switch (r.layout) {
        case Layout::ConfigChu: parse126(s, data, false); break;
        case Layout::Config1Chu: parse126(s, data, true); break;
        case Layout::ConfigLis: parseStatus(s, data); break;
        case Layout::ReadyMixChu: parseReadyMix(s, data); break;
        }
    }
    derive(s, r.derivesProduct);
    if (!problem.isEmpty()) throw tables::Error(problem, tables::errors::File);
    return opened;
}

}  // namespace

QString settingsOpenFailedText() { return QStringLiteral(" 환경 화일 열기 실패 "); }

int leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    long long v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        v = v * 10 + (text[i].unicode() - u'0');
        // Tested at each digit, so v cannot overflow a long long. 2147483648 gives 0, not a
        // wrapped int, and so does the same number with a minus sign.
        if (v > 2147483647LL) return 0;  // far beyond any settings field
    }
    return int(negative ? -v : v);
}

bool com_ini(ProgramState& s, const WorkFolder& f, Prompter& p)
{
    return readSettings(s, f, p, {"config.chu", 126, Layout::ConfigChu, true});
}

bool com1_ini(ProgramState& s, const WorkFolder& f, Prompter& p)
{
    return readSettings(s, f, p, {"config1.chu", 126, Layout::Config1Chu, true});
}

bool status_ini(ProgramState& s, const WorkFolder& f, Prompter& p)
{
    return readSettings(s, f, p, {"config.lis", 100, Layout::ConfigLis, true});
}

bool readymix_ini(ProgramState& s, const WorkFolder& f, Prompter& p)
{
    // Unlike com_ini, reads only 60 bytes with the ready-mix layout, and the last argument keeps
    // jepum_jong unchanged.
    return readSettings(s, f, p, {"config.chu", 60, Layout::ReadyMixChu, false});
}

}  // namespace shell
