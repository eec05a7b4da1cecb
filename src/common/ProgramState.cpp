/*
 * Sets the starting values of the shared program state for one of three editions, and implements a
 * value that is empty, a date or a text. initialize clears the whole state and passes it to one
 * edition's setup, which fills in codes, record positions, captions and date ranges. Each setup
 * also calls setClassCodes, which turns the edition's class codes into ready-made SQL conditions.
 * Dates become text through dateText in the form yyyy.MM.dd, the same form that DateOrText reads
 * back.
 */
#include "common/ProgramState.h"

DateOrText DateOrText::ofDate(const QDate& d)
{
    DateOrText v;
    v.kind_ = Kind::Date;
    v.date_ = d;
    return v;
}

DateOrText DateOrText::ofText(const QString& t)
{
    DateOrText v;
    v.kind_ = Kind::Text;
    v.text_ = t;
    return v;
}

// A null date counts as empty and so does blank text. Text that is not a date, such as "abc", is
// not empty although date() returns an invalid date for it.
bool DateOrText::isEmpty() const
{
    switch (kind_) {
    case Kind::Date: return date_.isNull();
    case Kind::Text: return text_.trimmed().isEmpty();
    case Kind::Empty: break;
    }
    return true;
}

// Text must match the format after trimming: "2024.05.03" gives a date, "2024-05-03" an invalid
// one.
QDate DateOrText::date() const
{
    if (kind_ == Kind::Date) return date_;
    if (kind_ == Kind::Text) return QDate::fromString(text_.trimmed(), QStringLiteral("yyyy.MM.dd"));
    return {};
}

// Text comes back as it was stored, with any surrounding blanks.
QString DateOrText::text() const
{
    if (kind_ == Kind::Text) return text_;
    if (kind_ == Kind::Date) return dateText(date_);
    return {};
}

// Keeps the kind: a text value stays text and receives the formatted date, while an empty one
// becomes a date. An invalid date leaves the value empty either way.
void DateOrText::assign(const QDate& d)
{
    if (kind_ == Kind::Text) {
        text_ = dateText(d);
    } else {
        kind_ = Kind::Date;
        date_ = d;
    }
}

// An invalid date gives an empty string, so callers need no check of their own.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd")) : QString(); }

namespace {

// Consecutive numbers as text: numbered(0, 10) gives "0" to "9", numbered(1, 20) gives "1" to
// "20".
QStringList numbered(int from, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i) list << QString::number(from + i);
    return list;
}

// A firm name with blanks around it.
QString padded(int before, const QString& name, int after)
{
    return QString(before, u' ') + name + QString(after, u' ');
}

// Tests the first character of a client code against two class codes.
QString classCondition(const QString& column, const QString& a, const QString& b, bool trimFirst)
{
    // Trimming matters where codes may start with blanks, since the first character would then be
    // a blank. Untrimmed, scode with 1 and 4 gives SUBSTRING(scode, 1, 1) IN ('1', '4'). The
    // arguments become SQL text, so they must be plain constants like those below.
    QString code = trimFirst ? QStringLiteral("LTRIM(RTRIM(%1))").arg(column) : column;
    return QStringLiteral("SUBSTRING(%1, 1, 1) IN ('%2', '%3')").arg(code, a, b);
}

// The same class has different codes in different editions, so the codes must be set before the
// conditions are built from them. 관수_SONGCHK, for instance, tests for 2 and 6 in Ribbon, 2 and 3
// in Status, and 2 and 4 in ReadyMix.
void setClassCodes(ProgramState& s, Edition e)
{
    s.MG_민수 = QStringLiteral("1");
    s.MG_관수 = QStringLiteral("2");
    s.MG_일반 = QStringLiteral("1");
    switch (e) {
    case Edition::Ribbon:
        s.MG_수의 = QStringLiteral("6");
        s.MG_개인 = QStringLiteral("4");
        s.MG_관리 = QStringLiteral("2");
        s.MG_장기 = QStringLiteral("3");
        s.MG_신용 = QStringLiteral("4");
        break;
    case Edition::Status:
        s.MG_수의 = QStringLiteral("3");
        s.MG_개인 = QStringLiteral("4");
        s.MG_관리 = QStringLiteral("2");
        s.MG_장기 = QStringLiteral("3");
        s.MG_신용 = QStringLiteral("4");
        break;
    // MG_관리 and MG_신용 are not set for this edition and keep their defaults.
    case Edition::ReadyMix:
        s.MG_수의 = QStringLiteral("4");
        s.MG_개인 = QStringLiteral("3");
        s.MG_장기 = QStringLiteral("2");
        break;
    }
    const bool trim = e == Edition::ReadyMix;
    s.민수_SONGCHK = classCondition(QStringLiteral("scode"), s.MG_민수, s.MG_개인, trim);
    s.관수_SONGCHK = classCondition(QStringLiteral("scode"), s.MG_관수, s.MG_수의, trim);
    // ReadyMix gets no conditions on d11_code; both YONGCHK fields keep their defaults there.
    if (e != Edition::ReadyMix) {
        s.민수_YONGCHK = classCondition(QStringLiteral("d11_code"), s.MG_민수, s.MG_개인, false);
        s.관수_YONGCHK = classCondition(QStringLiteral("d11_code"), s.MG_관수, s.MG_수의, false);
    }
}

// `profile` affects only the firm code and the captions; everything else is the same for both
// profiles.
void initRibbon(ProgramState& s, const QDate& today, int profile)
{
    s.work_flag.clear();
    s.조회용 = QStringLiteral("N");
    s.lpt = 1;
    s.hogi = QStringLiteral("1");
    s.no_recno = s.no_recno3 = s.del_chk = s.code_chk = s.car_recno = 1;
    s.now_recno = s.now_recno1 = s.now_recno2 = s.now_recno3 = s.now_recno4 = s.now_recno_2 = 1;
    s.NOW_RECNO_거 = 1;
    s.company2 = 1;
    s.V_KS구분 = 0;
    s.amsx = numbered(1, 10);

    s.v_exp = 15;
    s.v_form_ht = 950;
    s.v_form_wt = 1480;
    s.vthisform_top = 40;
    s.vthisform_left = 300;
    s.vleft = 0;
    s.vtop = 0;

    // 3 May 2024 gives "240503", and so the file name imsi\TE240503.dat below.
    const QString yymmdd = today.toString(QStringLiteral("yyMMdd"));
    s.yydate = dateText(today);
    s.v_date = today;
    s.m_month = today.month();
    s.lcymd = yymmdd;
    s.lcyjfname = QStringLiteral("imsi\\TE") + yymmdd + QStringLiteral(".dat");
    s.구분 = 2;
    s.c_code = 1;
    s.영업정보 = 1;
    setClassCodes(s, Edition::Ribbon);

    // Firm profile: 1 is profile 1, any other number profile 2.
    if (profile == 1) {
        const QString name = QStringLiteral("(주)Tarnel환경산업");
        s.V_법인코드 = QStringLiteral("179");
        s.tform7 = padded(2, name, 2);
        s.tform9 = padded(3, name, 2);
    } else {
        const QString name = QStringLiteral("(주) Mirvol 아스콘");
        s.V_법인코드 = QStringLiteral("010");
        s.tform7 = padded(2, name, 1);
        s.tform9 = padded(3, name, 2);
    }
    // These copies must come after the profile branch, which sets their sources.
    s.tform10 = s.tform7;
    s._법인코드 = s.V_법인코드;
    s.V_공장코드 = QStringLiteral("001");

    s.company_jong = 1;
    s.jepum_jong = 1;
    s.in_data2 = QStringLiteral(" ");
    // Thirteen flags, all off, so valid indexes are 0 to 12; the Status edition has only six.
    s.sj1_prt = QList<bool>(13, false);
    s.sj2_prt = QList<bool>(13, false);
    s.통신_FLAG1 = true;
    s.work = 1;
    s.송장1 = QStringList(20, QString());

    s.rec_chk = 1;
    s.start_date1 = s.end_date1 = today;
    // Stored as text, so a later assign keeps them text; the other two editions start this range
    // with dates.
    s.s_date = DateOrText::ofText(dateText(today));
    s.e_date = DateOrText::ofText(dateText(today));
}

void initStatus(ProgramState& s, const QDate& today)
{
    const QString name = QStringLiteral("(주) Pellan 아스콘");
    s.V_법인코드 = s._법인코드 = QStringLiteral("105");
    s.V_공장코드 = QStringLiteral("001");
    s.company_jong = 1;
    s.jepum_jong = 1;
    s.tform7 = padded(2, name, 1);
    s.tform9 = padded(3, name, 2);
    s.tform10 = padded(2, name, 1);
    s.work = 0;
    s.송장인쇄 = 1;
    s.connck = 1;
    s.ssday = QDate(2015, 1, 1);
    s.sj1_prt = QList<bool>(6, false);
    s.sj2_prt = QList<bool>(6, false);
    // Starts at "0" here, whereas the other editions start at "1".
    s.amsx = numbered(0, 10);
    s.now_recno = s.no_recno = s.now_recno_2 = 1;
    s.ext_cnt = 3;
    setClassCodes(s, Edition::Status);

    const QString yymmdd = today.toString(QStringLiteral("yyMMdd"));
    s.yydate = dateText(today);
    s.start_date1 = s.end_date1 = today;
    s.s_date = DateOrText::ofDate(today);
    s.e_date = DateOrText::ofDate(today);
    s.ddate = today;
    s.m_month = today.month();

    s.prt_chk = 1;
    // The paths are relative and end in a backslash, so a file name can be appended directly.
    s.path_madbf = QStringLiteral("MADBF\\");
    s.path_yedbf = QStringLiteral("YEDBF\\");
    s.path_sodbf = QStringLiteral("SODBF\\");
    s.path_mdbf = QStringLiteral("MDBF\\");
    s.path_data = QStringLiteral("SUPER\\DATA\\");
    s.o_date = today;
    s.panno = QStringLiteral("1");
    s.lcymd = yymmdd;
    // 3 May 2024 gives YE240503.DBF here and SO240503.DBF on the next line.
    s.lcyjfname = QStringLiteral("YE") + yymmdd + QStringLiteral(".DBF");
    s.lcsjfname = QStringLiteral("SO") + yymmdd + QStringLiteral(".DBF");
}

void initReadyMix(ProgramState& s, const QDate& today)
{
    const QString name = QStringLiteral("(주) Teskar");
    s.V_법인코드 = s._법인코드 = QStringLiteral("001");
    s.V_공장코드 = QStringLiteral("001");
    s.company_jong = 1;
    s.jepum_jong = 1;
    s.tform7 = padded(3, name, 1);
    s.tform9 = padded(3, name, 2);
    s.tform10 = padded(2, name, 2);
    s.mmsx = QStringLiteral("1");
    s.amsx = numbered(1, 20);
    s.ip_pos = s.ip_pos2 = 1;
    s.조회용 = QStringLiteral("N");
    s.in_data2 = QStringLiteral(" ");
    s.now_recno = s.no_recno = s.now_recno_2 = s.now_recno2 = 1;
    // Thirteen empty entries, where the Ribbon edition has twenty.
    s.송장1 = QStringList(13, QString());
    setClassCodes(s, Edition::ReadyMix);

    s.sj1_prt = QList<bool>(13, false);
    s.sj2_prt = QList<bool>(13, false);
    s.통신_FLAG1 = true;
    s.work = 0;

    s.rec_chk = 1;
    s.yydate = dateText(today);
    s.start_date1 = s.end_date1 = today;
    // The range is the whole current month. Its end is the day before the first of the next month,
    // which handles month lengths and the turn of the year: 10 February 2024 gives 1 to 29
    // February.
    const QDate first(today.year(), today.month(), 1);
    s.s_date = DateOrText::ofDate(first);
    s.e_date = DateOrText::ofDate(first.addMonths(1).addDays(-1));
}

}  // namespace

// `today` comes from the caller, so the result depends only on the arguments. `profile` matters
// only for the Ribbon edition.
void initialize(ProgramState& state, Edition edition, const QDate& today, int profile)
{
    // Discards whatever the state held, so nothing from an earlier edition survives; values of the
    // caller's own must be set after this call.
    state = ProgramState();
    // The first date of the inventory's stock history, in every edition.
    state.ssday = QDate(2015, 1, 1);
    switch (edition) {
    case Edition::Ribbon: initRibbon(state, today, profile); break;
    case Edition::Status: initStatus(state, today); break;
    case Edition::ReadyMix: initReadyMix(state, today); break;
    }
}
