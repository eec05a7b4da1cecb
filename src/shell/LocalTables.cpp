/*
 * Describes the station's local DBF tables as short text specs and makes the files from them.
 * build() runs once, on the first call of localTables(), and has fields() parse each spec; the
 * lookup and creation functions then share that one constant list. ensureLocalTables walks it in
 * order and ensureLocalTable makes a file only where none exists. Existing files are widened by
 * addMissingFields alone, which the caller must call separately. So an edited spec reaches new
 * files directly, an added column reaches old files through that call, and a changed type or width
 * does not reach old files.
 */
#include "shell/LocalTables.h"

#include "platform/tables/Table.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <string>

namespace shell {
namespace {

using tables::Field;
using tables::FieldType;

// "name type" pairs separated by commas. Types: C<w> text of w bytes, N<w> or
// N<w>.<d> number of width w with d decimals, D date, L logical, M memo.
tables::Structure fields(const char* spec)
{
    tables::Structure out;
    // The specs hold Korean column names, so the literal is decoded as UTF-8. Empty parts are
    // skipped, which lets a stray or trailing comma pass without yielding a field.
    for (const QString& item : QString::fromUtf8(spec).split(u',', Qt::SkipEmptyParts)) {
        // simplified() drops the blank left after the comma and squeezes inner runs of spaces, so
        // " code  N4" still splits into exactly "code" and "N4".
        const QStringList parts = item.simplified().split(u' ');
        Q_ASSERT(parts.size() == 2);
        const QString& t = parts[1];
        Field f;
        f.name = parts[0];
        // The type letter is case-sensitive: "n4" would reach the default branch.
        switch (t[0].unicode()) {
        case 'C':
            f.type = FieldType::Character;
            // The width counts bytes, so text in a multi-byte encoding such as Korean fits fewer
            // characters than the number suggests.
            f.width = t.mid(1).toInt();
            break;
        case 'N': {
            // "N6.2" splits into 6 and 2. "N4" has no second part, so value(1) gives an empty
            // string and toInt() makes the decimals 0. The width includes the decimal point and
            // the decimals, so N6.2 holds at most 999.99.
            const QStringList wd = t.mid(1).split(u'.');
            f.type = FieldType::Numeric;
            f.width = wd.value(0).toInt();
            f.decimals = wd.value(1).toInt();
            break;
        }
        case 'D':
            f.type = FieldType::Date;
            // Date, logical and memo fields have one fixed width each, so their spec is the bare
            // letter and a number after it would be ignored.
            f.width = 8;
            break;
        case 'L':
            f.type = FieldType::Logical;
            f.width = 1;
            break;
        case 'M':
            f.type = FieldType::Memo;
            f.width = 4;
            break;
        default: Q_ASSERT(false);
        }
        out.append(f);
    }
    return out;
}

// One load record of a mixer unit's production queue.
const char* kQueue =
    "code N4, scode C10, saho C40, hyun C40, hcode C10, bcode C5, type C95, cno C4, name C10, lube N6.2,"
    "s_lube N6.2, time C8, temp N3, bincar N6.2, bno N1, hon N1, u_code C5, u_name C20, moltal C1,"
    "m_bcode C5, m_bhap C30, mollube N6.2, slmp N2, t_bcode C5, t_type C95, cono N4, s_prt N1";

// A waybill as the print buffers hold it: the columns of songjang and the print extras.
const char* kWaybill =
    "date D, code N3, cono N4, scode C10, saho C40, hcode C10, hyun C40, bcode C5, bhap C95, time C8,"
    "cno C4, name C10, nuge1 N3, nuge2 N7.2, lube N6.2, moltal C1, m_bcode C5, m_bhap C30, mollube N6.2,"
    "bincar N6.2, temp N3, mixold C40, mixnew C40, mixrecycle C40, recycleqty C40, chulman C20,"
    "chkman C20, bno N1, honhwa C20, gol C20, simen C20, fly C10, slag C10, prt N1, s_tel C20, h_tel C20,"
    "s_ger C40, s_hyun C60, hon N1, order_no C15, mg C1, 법인코드 C3, 공장코드 C3, chek N1,"
    "chek_cont C40, remk C40, f_carno C4";

// The ready-mix edition's day files, field by field in the order that the grids
// address them by position: a waybill of SODBF\SO<yymmdd> and a plan of YEDBF\YE<yymmdd>.
const char* kDayWaybill =
    "code N3, scode C10, saho C40, hcode C10, hyun C40, bcode C5, bhap C95, date D, time C8, temp N3,"
    "cno C4, name C10, cono N4, lube N6.2, bincar N6.2, nuge2 N7.2, prt N1, nuge1 N3, chek N1, honhwa C20,"
    "moltal C1, mollube N6.2, bno C1, hon N1, gol C20, simen C20, mg C1, m_bcode C5, m_bhap C30,"
    "chek_cont C40, 법인코드 C3, 공장코드 C3, fly C10, slag C10, mixold C40, mixnew C40, mixrecycle C40,"
    "recycleqty C40, chulman C20, chkman C20, s_tel C20, h_tel C20, s_ger C40, s_hyun C60, order_no C15,"
    "remk C40, 매입코드 C10, 매출코드 C10, ye N6.2, danga C10, f_carno C4";
// The template YEJUNG and the viewer's o_yejung both take this record, so an edit changes both.
// Because columns are addressed by position, put a new one at the end: addMissingFields also
// appends there, and old and new files then keep the same order.
const char* kDayPlan =
    "code N3, scode C10, saho C40, hcode C10, hyun C40, bcode C5, bhap C95, date D, ye N6.2, ch N6.2,"
    "jan N7.2, nuge N3, hon N1, honhwa C20, slmp N2, gno C5, sno C5, gol C20, sc N3, simen C20, silc N3,"
    "mg C1, f_time C8, f_ch N6.2, f_nuge N3, prt N1, sta_time C8, spc_time C8, jagup C20, remk C50,"
    "chk N1, 법인코드 C3, 공장코드 C3, 매출코드 C10, 매입코드 C10, 여신금액 N10, 여신잔액 N10, danga C10,"
    "b_ch N6.2, b_nuge N3, f_carno C4, s_ger C40, s_hyun C60, s_tel C20, h_tel C20, fly C10, slag C10,"
    "chkman C20, order_no C15";
// The older waybill list's working copy: the waybill values its corrections use.
const char* kWorkingCopy =
    "code N3, cono N4, nuge1 N3, lube N6.2, nuge2 N7.2, cno C4, name C10, chek N1, chek_cont C40";

// Production data: a unit's tolerance table (row 1 plus tolerances, last digits and run
// settings; row 2 minus tolerances), run bands, per-type, day and month totals, batch
// presets, the reading's work table, the day table's moisture fields, one generated
// batch record, a mix design, and the waybill columns of the shipment database.
const char* kUnitRand =
    "g40 N5.1, g25 N5.1, g19 N5.1, g13 N5.1, g9 N5.1, sand N5.1, fill N5.1, fill2 N5.1, dust N5.1, ap N5.1,"
    "fa N5.1, ae N5.1, vt N5.1, w1 N5.1, eg40 N6.2, eg25 N6.2, eg19 N6.2, eg13 N6.2, eg9 N6.2, esand N6.2,"
    "efill N6.2, efill2 N6.2, edust N6.2, eap N6.2, efa N6.2, eae N6.2, evt N6.2, ew1 N6.2, kan N3, bno N3,"
    "batch N5.1, maxdry N4, mindry N4, maxhot N4, minhot N4, maxap N4, minap N4";
// The EJ columns form a full grid in both directions: EJS1G1 to EJS2G4 pair each of two S numbers
// with four G numbers, and EJG1S1 to EJG4S2 hold the same pairs the other way round. Keep both
// halves in step when a number is added.
const char* kUnitPp =
    "sx C2, spc_time N3, TIME C4, SMS1 N5.2, SMS2 N5.2, SMG1 N5.2, SMG2 N5.2, SMG3 N5.2, SMG4 N5.2,"
    "EJS1G1 N5.2, EJS1G2 N5.2, EJS1G3 N5.2, EJS1G4 N5.2, EJS2G1 N5.2, EJS2G2 N5.2, EJS2G3 N5.2, EJS2G4 N5.2,"
    "EJG1S1 N5.2, EJG1S2 N5.2, EJG2S1 N5.2, EJG2S2 N5.2, EJG3S1 N5.2, EJG3S2 N5.2, EJG4S1 N5.2, EJG4S2 N5.2";
const char* kUnitHab =
    "sno N4, type C24, m3 N10.1, g1 N12, g2 N12, g3 N12, g4 N12, g5 N12, s1 N12.1, d1 N12.1, f1 N12.1,"
    "a1 N12.1, fa1 N12, ae1 N12.2, vt1 N12.1";
// The record has neither a date nor a type column, so a row does not itself tell which day it
// totals.
const char* kUnitDayHab =
    "tm3 N10.1, hg1 N12, hg2 N12, hg3 N12, hg4 N12, hg5 N12, hs1 N12.1, hd1 N12.1, hf1 N12.1, ha1 N12.1,"
    "hsm1 N12.1, hfa1 N12, hae1 N12.2, hvt1 N12.1, hae11 N12.2, hae21 N12.2, tt5 N14.1";
// Each column with a day-total counterpart is two digits wider here, for example mhg1 N14 against
// hg1 N12 and mtm3 N12.1 against tm3 N10.1, leaving room for a month's sum. Widening a day column
// calls for the same here.
const char* kUnitMonHab =
    "mdate D, mtm3 N12.1, mhg1 N14, mhg2 N14, mhg3 N14, mhg4 N14, mhg5 N14, mhs1 N14.1, mhd1 N14.1,"
    "mhf1 N14.1, mha1 N14.1, mfa1 N14, mae1 N14.2, mvt1 N14.1";
const char* kUnitBatch =
    "BM3 N5.1, BNO1 N5.1, BNO2 N5.1, BNO3 N5.1, BNO4 N5.1, BNO5 N5.1, BNO6 N5.1, BNO7 N5.1, BNO8 N5.1,"
    "BNO9 N5.1, BNO10 N5.1, BNO11 N5.1, BNO12 N5.1, BNO13 N5.1, BNO14 N5.1, BNO15 N5.1, BNO16 N5.1,"
    "BNO17 N5.1, BNO18 N5.1, BNO19 N5.1, BNO20 N5.1";
// Three tables of each unit are built on this record: SUPPAN, its imsi copy and, with the moisture
// fields added, SUP_SONG. BCODE and TIME are 4 bytes wide here but 5 and 8 in the waybill records,
// so values are not interchangeable without regard to length.
const char* kSuppan =
    "NO N4, DATE D, TIME C4, SNO C5, MSX C2, BCODE C4, BHAP C95, LUBE N6.2, CNO C4, scode C10, saho C40,"
    "hcode C10, hyun C40, bno C1";
// Joined behind kSuppan to form SUP_SONG, so no name here may repeat one from that record. The
// JANS and GULG columns follow the same two-by-four grid as the EJ columns of kUnitPp.
const char* kDayMoisture =
    "MOISS1 N5.2, MOISS2 N5.2, MOISG1 N5.2, MOISG2 N5.2, MOISG3 N5.2, MOISG4 N5.2, JANS1G1 N5.2,"
    "JANS1G2 N5.2, JANS1G3 N5.2, JANS1G4 N5.2, JANS2G1 N5.2, JANS2G2 N5.2, JANS2G3 N5.2, JANS2G4 N5.2,"
    "GULG1S1 N5.2, GULG1S2 N5.2, GULG2S1 N5.2, GULG2S2 N5.2, GULG3S1 N5.2, GULG3S2 N5.2, GULG4S1 N5.2,"
    "GULG4S2 N5.2";
// The date is text of ten bytes here, not a date field as in the waybills. The twelve columns sg1
// to svt match g1 to gvt one by one, each with one decimal more (sae N8.3, gae N8.2), so a value
// moved from the first group to the second is rounded or cut.
const char* kBatchRecord =
    "date C10, time C8, bno C4, on4 N3, sno N5, cno C4, m3 N6.2, sg1 N8.1, sg2 N8.1, sg3 N8.1, sg4 N8.1,"
    "sg5 N8.1, sssa N8.1, sff N8.2, sdd N8.2, saa N8.2, sfa N8.1, sae N8.3, svt N8.2, g1 N8, g2 N8, g3 N8,"
    "g4 N8, g5 N8, sand N8, gff N8.1, gdd N8.1, gaa N8.1, gfa N8, gae N8.2, gvt N8.1, gtot N10.2, type C32,"
    "gdon N4, ghon N4, gaon N4, grdon N4, on1 N4, bcnt N5, scode C10, saho C40, hcode C10, hyun C40,"
    "ptgr N5, src N8, grc N8, sdon N4, shon N4, sron N4, saon N4, grhon N4";
// MDESIGN and ASCON1 share this constant, which keeps the day's template and the mix-design sets
// in the same columns.
const char* kMixDesign =
    "code C5, gugyk C30, mname C20, m40 N5, m25 N5, m19 N5, m13 N5, m9 N5, sand N6.2, filler N6.2,"
    "dust N6.2, ap3 N5.1, fa N8.2, ae N8.2, vt N8.2, dry1 N4, dry2 N4, hot1 N4, hot2 N4, ap1 N4, ap2 N4,"
    "rdc1 N4, rdc2 N4, rhb1 N4, rhb2 N4, rcdt1 N4, rcdt2 N4, ae1 N8.2, ae2 N8.2, filler2 N5.1, era N5.2,"
    "water1 N5, water2 N5, sand1 N5";
// Repeats kWaybill column for column up to remk, then adds its own. The last column is f_carnol
// here and in AUTOSONG but f_carno in the print and day records, so a copy that matches by name
// does not pair them.
const char* kShippedWaybill =
    "date D, code N3, cono N4, scode C10, saho C40, hcode C10, hyun C40, bcode C5, bhap C95, time C8,"
    "cno C4, name C10, nuge1 N3, nuge2 N7.2, lube N6.2, moltal C1, m_bcode C5, m_bhap C30, mollube N6.2,"
    "bincar N6.2, temp N3, mixold C40, mixnew C40, mixrecycle C40, recycleqty C40, chulman C20,"
    "chkman C20, bno N1, honhwa C20, gol C20, simen C20, fly C10, slag C10, prt N1, s_tel C20, h_tel C20,"
    "s_ger C40, s_hyun C60, hon N1, order_no C15, mg C1, 법인코드 C3, 공장코드 C3, chek N1,"
    "chek_cont C40, remk C40, 매입코드 C10, 매출코드 C10, ye N6.2, danga C10, f_carnol C4";

// Each entry gives the name, the structure and the number of blank rows. Names must stay distinct
// after key() has normalised them, since localTable returns the first match and a later duplicate
// would never be found.
QList<LocalTableDef> build()
{
    QList<LocalTableDef> t;
    // A new queue starts with twelve blank records, so rows 1 to 12 exist before anything is
    // loaded. The one-row buffers below get a single blank record in the same way.
    t.append({QStringLiteral("madbf\\ch_ip1.dbf"), fields(kQueue), 12});
    t.append({QStringLiteral("madbf\\ch_ip2.dbf"), fields(kQueue), 12});
    t.append({QStringLiteral("MADBF\\HOCHING.DBF"),
              fields("배치수1 N6.2, 배치수2 N6.2, 출하자 C20, 비고1 C40, MixOld C40, MixNew C40,"
                     "RecycleQty C40, MixRecycle C40, 시멘c C20, 골재c C20, 잔골c C20, 혼화c C20, 기타 C40,"
                     "air1 C3, air2 C3, yum C10, 표특 C10, 모래 C20"),
              1});
    t.append({QStringLiteral("SODBF\\SONG_PRT.DBF"), fields(kWaybill), 1});
    t.append({QStringLiteral("SODBF\\SONG3_PRT.DBF"), fields(kWaybill), 1});
    // kWaybill ends without a comma, so the added part must begin with one. The joined string is a
    // temporary that lives until the end of this statement, long enough because fields() copies
    // what it needs.
    t.append({QStringLiteral("SODBF\\SONG2_PRT.DBF"), fields((std::string(kWaybill) + ", carnum C20").c_str()), 1});
    t.append({QStringLiteral("MADBF\\ondo.dbf"), fields("date D, time C8, temp N5.1"), 0});
    t.append({QStringLiteral("TDBF\\SEO.DBF"),
              fields("seo C20, no1 N1, man1 C10, man2 C10, man3 C10, man4 C10, man5 C10, man6 C10, man7 C10"), 0});
    t.append({QStringLiteral("madbf\\etc.dbf"),
              fields("NAME_TEL C30, EDIT1 C1, YEJUNG C1, DONG C10, FDRV_NAME C2, SDRV_NAME C2, F_DIR C20,"
                     "S_DIR C20, COM_NAME C10, SHA_NAME C2, PRT_INI C5"),
              1});

    // The generated waybill series: its parameter record and the generated list.
    const char* kSeriesCommon =
        "date D, code N6, scode C10, saho C40, hcode C10, hyun C40, bcode C5, bhap C95, mg C1, hon N1,"
        "법인코드 C3, 공장코드 C3";
    // Both series tables start with the same twelve columns and differ only in what follows. The
    // parameter record gets its one blank row here, while the generated list starts empty.
    t.append({QStringLiteral("SODBF\\AUTOSONG.DBF"),
              fields((std::string(kSeriesCommon) + ", ye N7.2, mollube N6.2, f_carnol C4, prt N3").c_str()), 1});
    t.append({QStringLiteral("SODBF\\AUTOSONG1.DBF"),
              fields((std::string(kSeriesCommon) +
                      ", cno C4, name C10, bincar N6.2, nuge1 N4, lube N6.2, nuge2 N7.2, time C4, temp N3")
                         .c_str()),
              0});
    // The ready-mix edition: the templates its day files are made from, the template of
    // the working copy SODBF\IM_SONG, and its local vehicle table.
    t.append({QStringLiteral("SODBF\\SONGJANG.DBF"), fields(kDayWaybill), 0});
    t.append({QStringLiteral("YEDBF\\YEJUNG.DBF"), fields(kDayPlan), 0});
    t.append({QStringLiteral("SEDBF\\IM_SONG.DBF"), fields(kWorkingCopy), 0});
    t.append({QStringLiteral("MADBF\\CARNO.DBF"),
              fields("cno C4, name C10, bincar N6.2, rem C20, cellphone C20, belong N6.2, carno N4"), 0});
    // The ready-mix console: the water-truck template and the local masters its pick forms
    // edit (the columns those forms read; mixes also carry the specification parts).
    t.append({QStringLiteral("WADBF\\WATOR.DBF"), fields("CNO C4, NAME C10, WA_NUGE1 N3, CHECK C10, DATE D"), 0});
    t.append({QStringLiteral("MADBF\\GER.DBF"), fields("D11_CODE C6, D11_CNAME C40, D11_TEL C20, D11_REMK C40"), 0});
    t.append({QStringLiteral("MADBF\\HYUN.DBF"),
              fields("D11_CODE C6, D16_CODE C4, D16_CNAME C40, D15_CODE C3, D16_15Name C10, D16_TELE C20, D16_REMK C40"), 0});
    t.append({QStringLiteral("MADBF\\GOLJAE.DBF"), fields("GNO C5, GOL C20"), 0});
    t.append({QStringLiteral("MADBF\\SIMENT.DBF"), fields("SNO C5, SIMENT C20, FLY C10, SLAG C10, sc N3, silc N3"), 0});
    t.append({QStringLiteral("MADBF\\BAEHAP.DBF"),
              fields("d14_code C5, d14_name C20, MISIZE C10, MIMATE C50, HONHWA C30, MINONDO1 C3, MAXONDO1 C3,"
                     "BGMAX C10, BHCGD C10, BSLMP C10, TYPE C95"),
              0});
    // The vehicle statistics: the day's mix-design template, and the past-day viewer's
    // work tables (plans and waybills in the day files' records, the water-truck record).
    t.append({QStringLiteral("MDBF\\MDESIGN.DBF"), fields(kMixDesign), 0});
    t.append({QStringLiteral("YEDBF\\o_yejung.DBF"), fields(kDayPlan), 0});
    t.append({QStringLiteral("SODBF\\IM_SONG1.DBF"), fields(kDayWaybill), 0});
    t.append({QStringLiteral("WADBF\\IM_WATOR.DBF"), fields("CNO C4, NAME C10, WA_NUGE1 N4, CHECK C10, DATE D"), 0});

    // Production data of mixer units 1 and 2: each unit's settings, totals and work
    // tables, their templates, the day-table and batch-table templates; the mix-design
    // sets MDBF\ascon<n> (all of one structure, set 1 named); the reading's copies.
    for (const char* unit : {"dat1", "dat2"}) {
        const QString u = QString::fromLatin1(unit);
        const auto add = [&](const char* name, const char* spec) {
            t.append({u + QString::fromUtf8(name), fields(spec), 0});
        };
        add("\\SDBF\\RAND.DBF", kUnitRand);
        add("\\SDBF\\PP.DBF", kUnitPp);
        add("\\SDBF\\ETC.DBF", "stime C4, etime C4, pg N4, dtot_time C5, admult C10, admult1 C10, c_yn C1");
        add("\\SDBF\\HAB.DBF", kUnitHab);
        add("\\SDBF\\DAYHAB.DBF", kUnitDayHab);
        add("\\SDBF\\MONHAB.DBF", kUnitMonHab);
        add("\\SDBF\\REV.DBF", "m3 N6.2");
        add("\\SDBF\\imsi\\REV.DBF", "m3 N6.2");
        add("\\SDBF\\BATCH.DBF", kUnitBatch);
        add("\\SDBF\\SUPPAN.DBF", kSuppan);
        add("\\SDBF\\imsi\\SUPPAN.DBF", kSuppan);
        add("\\DATA\\SUP_SONG.DBF", (std::string(kSuppan) + "," + kDayMoisture).c_str());
        add("\\DATA\\DS000000.DBF", kBatchRecord);
    }
    t.append({QStringLiteral("MDBF\\ASCON1.DBF"), fields(kMixDesign), 0});
    // These are two separate tables: the first name has no separator and thus no folder part, the
    // second lies in the folder SODBF. key() keeps them apart, so a lookup must use the exact
    // form.
    t.append({QStringLiteral("sodbf슈퍼.DBF"), fields(kShippedWaybill), 0});
    t.append({QStringLiteral("SODBF\\슈퍼.DBF"), fields(kShippedWaybill), 0});

    // The insert scripts the generators store, one record per SQL table name.
    t.append({QStringLiteral("TEST\\MAKE_SQL.DBF"), fields("file_name C40, SQL문 M, view_name C20, time C8, date D"), 0});
    return t;
}

QString key(const QString& name)
{
    // Lowering the case first lets the suffix test recognise ".DBF" too. "MADBF/Hoching" and
    // "madbf\HOCHING.DBF" both become "madbf\hoching.dbf". The folder stays part of the key, so
    // "HOCHING" alone matches nothing.
    QString k = name.toLower();
    k.replace(u'/', u'\\');
    if (!k.endsWith(QStringLiteral(".dbf"))) k += QStringLiteral(".dbf");
    return k;
}

}  // namespace

const QList<LocalTableDef>& localTables()
{
    // Built on the first call and kept until the program ends. As the list is constant, the
    // pointers that localTable hands out into it stay valid and callers must not free them.
    static const QList<LocalTableDef> list = build();
    return list;
}

const LocalTableDef* localTable(const QString& name)
{
    const QString k = key(name);
    for (const LocalTableDef& d : localTables())
        if (key(d.name) == k) return &d;
    return nullptr;
}

bool ensureLocalTable(const WorkFolder& folder, const LocalTableDef& def)
{
    // An existing file is left exactly as it is, even when its columns are older than the
    // definition or it holds no rows.
    if (folder.exists(def.name)) return false;
    const QString path = folder.resolve(def.name);
    // The folder must exist before the file can be created in it. mkpath makes all missing
    // parents, as for dat1\SDBF\imsi, and does nothing when they are there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    tables::Table::create(path, def.structure);
    if (def.blankRows > 0) {
        // Blank rows are added only to a file created just above, so rows already in use never
        // gain extra ones. Exclusive mode keeps other users out until the rows are in.
        auto table = tables::Table::open(path, tables::OpenMode::Exclusive);
        for (int i = 0; i < def.blankRows; ++i) table->appendBlank();
    }
    return true;
}

bool addMissingFields(const WorkFolder& folder, const LocalTableDef& def)
{
    // A missing table is not created here: false means either that there is no file or that
    // nothing was lacking.
    if (!folder.exists(def.name)) return false;
    const QString path = folder.resolve(def.name);
    // Starts from the file's own structure, so its present columns keep their order, type and
    // width, including ones the definition does not know. The shared handle is not kept in a
    // variable, since the later step needs exclusive use.
    tables::Structure wanted = tables::Table::open(path, tables::OpenMode::Shared)->structure();
    const qsizetype had = wanted.size();
    for (const Field& f : def.structure) {
        // Only the name is compared. If the file has CODE N3 and the definition says code N4, the
        // column counts as present and stays N3.
        const bool present = std::any_of(wanted.cbegin(), wanted.cend(), [&](const Field& w) {
            return w.name.compare(f.name, Qt::CaseInsensitive) == 0;
        });
        if (!present) wanted.append(f);
    }
    // Columns are only ever appended, so an equal count means nothing was added. Returning here
    // avoids asking for exclusive use of a table that needs no change.
    if (wanted.size() == had) return false;
    tables::Table::open(path, tables::OpenMode::Exclusive)->changeStructure(wanted);
    return true;
}

QStringList ensureLocalTables(const WorkFolder& folder)
{
    QStringList made;
    for (const LocalTableDef& d : localTables())
        if (ensureLocalTable(folder, d)) made.append(d.name);
    return made;
}

}  // namespace shell
