#pragma once
// The program-wide state: one record of named values per run, shared by every
// screen and program. Members carry the system's own names. A member that an
// edition does not declare simply stays empty there (false, 0, empty text).
#include "common/Decimal.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>

// A value that is a date in one edition and yyyy.mm.dd text in another
// (`s_date`, `e_date` are text in the ribbon edition, dates in the others).
class DateOrText {
public:
    DateOrText() = default;
    static DateOrText ofDate(const QDate& d);
    static DateOrText ofText(const QString& t);

    bool isDate() const { return kind_ == Kind::Date; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isEmpty() const;
    // The date, or the text read as yyyy.mm.dd (invalid when it is not one).
    QDate date() const;
    // The text, or the date written as yyyy.mm.dd (empty for a null date).
    QString text() const;

    // Keeps the kind it holds: a date member takes the date, a text member its text.
    void assign(const QDate& d);
    bool operator==(const DateOrText& o) const = default;

private:
    enum class Kind { Empty, Date, Text };
    Kind kind_ = Kind::Empty;
    QDate date_;
    QString text_;
};

// A screen held by the state (the instance opened under a name); null once it closes.
using ScreenRef = QPointer<QObject>;

enum class Edition { Ribbon, Status, ReadyMix };

struct ProgramState {
    // ---- identity and firm profile
    QString V_법인코드;
    QString _법인코드;
    QString V_공장코드;
    int company2 = 0;       // R: firm profile of the build
    int company_jong = 0;   // entity view: 1 own entity, 2 entity '002', 3 all
    QString 회사명구분;      // R S: select-list item naming each row's company
    QString swherecustcode; // R S: entity condition text
    int jepum_jong = 0;     // product kind: 1 asphalt, 2 aggregate, 5 all in the pickers
    int company = 0;        // S M: layout switch from the settings
    QString tform7;
    QString tform9;
    QString tform10;

    // ---- dates and day files
    QString yydate;         // working date, yyyy.mm.dd text
    QDate v_date;           // R
    DateOrText s_date;      // R text, S and M date
    DateOrText e_date;      // R text, S and M date
    DateOrText start_date;  // date or text, set by the report screens
    DateOrText end_date;
    QDate start_date1;
    QDate end_date1;
    QDate ddate;            // R S
    int m_month = 0;        // R S
    QString lcymd;          // today as yymmdd
    QString lcyjfname;
    QString lcsjfname;
    QString lcsefname;      // R M
    int yy1 = 0, mm1 = 0, dd1 = 0, yy2 = 0, mm2 = 0, dd2 = 0;
    QDate o_date;           // S
    QDate last_date;        // S
    QDate ssday;            // S
    QDate _yydate;          // M

    // ---- settings (filled by the settings readers)
    QString com1_use, com2_use, com3_use, com4_use;  // '1' = in use
    QString com1_port, com1_speed, com1_chk, com1_data1, com1_data, com1_stop;
    QString com2_port, com2_speed, com2_chk, com2_data1, com2_data, com2_stop;
    QString com3_port, com3_speed, com3_chk, com3_data1, com3_stop;  // R
    QString com4_port, com4_speed, com4_chk, com4_data1, com4_stop;  // R
    int lpt = 0;            // printer port number
    QString drv;
    QString bpan;           // number of batch panels, '0', '1' or '2'
    QString ram_d;
    QString ch_nolo;        // edition word: 'CHUL', 'NOLO', 'LAN '
    QString as_re;          // product letter; 'G' for the aggregate build
    QString sha_d;          // shared drive with its colon, e.g. 'G:'
    int t_majin = 0;
    QString def_dir;        // data folder with a trailing '\', or empty
    QString net_ip;         // R
    QString net_port;       // R
    QString nname_tel, eedit1, yyejung, ddong, ffdrv_name, ssdrv_name, ff_dir, ss_dir;
    QString ccom_name, ssha_name;
    QString prt_use;        // 'DOS': waybills to the line printer
    Decimal minondo;        // R: temperature limits and initial net weight
    Decimal maxondo;
    Decimal iniweight;
    QString id_chk;         // S; the password field beside it is read past, never kept
    QString path_madbf, path_yedbf, path_sodbf, path_mdbf, path_data;

    // ---- SQL handles: connection numbers of the SQL layer; above 0 means connected
    int nhnd = 0, nhnd1 = 0, nhnd2 = 0, nhnd3 = 0;
    int nhnd4 = 0, nhnd5 = 0, nhnd6 = 0;  // second connection set
    int nhnd55 = 0;                       // the import sql_conn's data source
    int connck = 0;                       // S: the second set is connected
    int nhndtruck = 0;

    // ---- modes and flags
    int work = 0;           // 1 while the operator is busy
    QString work_flag;      // R: 'work' while a work screen is open
    bool isediting = false;
    QString 조회용;          // R M
    int 임의발행 = 0, 수정발행 = 0, 회차발행 = 0, 재발행 = 0, 삭제복구 = 0, 송장입력수정 = 0;
    int 입력수정 = 0;        // R M
    int 삭제표시 = 0;        // R S
    int 귀착작업 = 0;        // M
    int 송장인쇄 = 0;        // 1 prints a waybill, 0 previews it
    int prt_chk = 0;
    int input_chk = 0;
    int dbf_chk0 = 0;
    int 차량조회 = 0;        // S
    int flag = 0;           // R M
    int _ipause = 0;        // M
    ScreenRef 지정;          // R M: the settings screen

    // ---- screen hand-over
    ScreenRef form_chk;     // the screen that opened a pick list
    QString form_chk_word;  // the mode word ('수정', '임의') a closing waybill form leaves in form_chk
    int head = 0;
    int head1 = 0;          // R M
    QString look_code;
    QString form_name;
    QString main_form;      // R S
    QString finame;
    ScreenRef super_name, lsong_name, ssong_name, ed_name, ger_name, sujung_name, cdis_name;
    ScreenRef rview_name, ochul1_name, yyes, read_day, nolo;

    // ---- record positions
    int recpos = 0;
    int now_recno = 0, now_recno1 = 0, now_recno2 = 0, now_recno3 = 0, now_recno4 = 0, now_recno_2 = 0;
    int NOW_RECNO_거 = 0;   // R
    int no_recno = 0, no_recno3 = 0, no1_recno = 0, cnow_recno = 0;
    int car_recno = 0;      // R
    int grid3_rec = 0, so_pos = 0, wa_recno = 0;
    int code_chk = 0, del_chk = 0;  // R
    QString old_colm;       // name of the marked grid column
    QString order_key;      // sort column of a register's list
    QString order_key1;     // M
    QString f_name;         // R M
    int o_sel = 0;          // R M
    QString combo1;

    // ---- batch panels and queues
    int ip_pos = 0, ip_pos2 = 0;
    QString ttime1;
    int bp1_on = 0, bp2_on = 0;
    int batch_count1 = 0, batch_count2 = 0;
    bool pbsangsan = false, pbsangsan2 = false;  // true while a panel reply is handled
    using LoadTable = std::array<std::array<QString, 8>, 3>;  // 3 x 8
    LoadTable bpdata1{}, bpdata2{};
    int pbstart1 = 0, pbstart2 = 0;
    int chul_ip1 = 0, chul_ip2 = 0;
    int bp1_sele = 0, bp2_sele = 0, tbp1_sele = 0, tbp2_sele = 0;
    int prt_flag = 0, prt_flag2 = 0;  // 1: a print of the unit's slot 1 is pending
    int 다음차1 = 0, 다음차2 = 0;
    QString in_data1, in_data2;
    Decimal bp_cnt, bp_cnt2;           // batch sizes in m3
    int binsong = 0;
    bool binsong1 = false, binsong2 = false;
    QList<bool> sj1_prt, sj2_prt;      // printed flags: 13 entries (6 in S)
    QString panno;
    QString com_data;
    int resend = 0, pbcancel1 = 0, pbend1 = 0, sjcancel = 0, pbsend = 0;
    bool 통신_FLAG1 = false, 통신_FLAG2 = false;
    QStringList 송장1;                 // names of input boxes: R 20 entries, M 13
    int mol_ip = 0;
    Decimal moltal, moltal1;
    int moltal_ip = 0;
    int inbuffercount = 0;             // R M: serial receive counter
    // M: the ready-mix console's batch-panel link, while it lives, and its send status.
    ScreenRef panelLink;
    bool com_chk = false;
    // M: the delivery order last chosen in the order list (the plan panel declares them),
    // and the support class of the vehicle the entry panel took.
    QString ii_scode, ttasul_cd, ttasul_nm;
    QDate ii_date;
    int ii_seq = 0;
    QString jiwon_chk;

    // ---- waybill issue values
    QString ccode;          // plan code, or the code a pick dialog last searched for
    int ccono = 0;          // waybill number
    QString ccno;           // car number
    int now_cono = 0, o_cono = 0, song_ccono = 0;
    int yyecode = 0;        // number of the selected plan
    int c_code = 0;
    QString 현장_CODE, 배합코드;
    int same_bcode = 0;
    Decimal 적재루베, 수금금액, 운반비;
    int 구분 = 0;
    int car_jong = 0;
    QString 기사명, H출하자1, v_order_no;
    // Client class a new plan takes, and the clients of the plans that set it and v_order_no.
    QString v_mg, v_mg_scode, v_order_scode;
    int iplanno = 0;        // S
    int 예정입력 = 0;        // R: 1 while a waybill is issued from a selected plan

    // ---- product and mix values
    QString hogi;           // R: mixer unit
    QString hhon, hhonhwa;
    Decimal ffly, sslag, ssc, ssilc;   // shares picked in the older dialogs
    QString ssno, ggno, ggol, ssiment, kks, ccel;
    QString msx1, mmsx, mmsx_org;
    QStringList amsx;       // mix-set numbers: R and S 10 entries, M 20
    QString v_d14name, v_msize, v_mimate;
    QString V_순환골재, V_혼합물종류, V_박리방지제, V_구제ASP, V_신제ASP, V_재생첨가제;
    QString v_g1, v_g2, v_g3, v_g4, v_g5, v_s1, v_s2, v_c1, v_c2;
    QString V_채움, v_asp, V_박리, V_재생, V_순환사용1, V_순환사용2;
    int V_KS구분 = 0;
    QString smixold, smixnew, smixrecycle, srecycleqty;

    // ---- totals
    Decimal tot_ye, tot_ch, tot_jan, lube_total, ga_total, po_total, 총수금액;
    Decimal oye_tlastmodified, oso_tlastmodified;

    // ---- approval boxes: 결재<n><k> is box k of a layout with n boxes
    int 결재칸수 = 0;
    QString 결재11;
    QString 결재21, 결재22;
    QString 결재31, 결재32, 결재33;
    QString 결재41, 결재42, 결재43, 결재44;
    QString 결재51, 결재52, 결재53, 결재54, 결재55;
    QString 결재61, 결재62, 결재63, 결재64, 결재65, 결재66;
    QString 결재71, 결재72, 결재73, 결재74, 결재75, 결재76, 결재77;

    // ---- client classes
    QString MG_민수, MG_관수, MG_수의, MG_개인, MG_일반, MG_관리, MG_장기, MG_신용;
    int 관수주문서 = 0, 민수주문서 = 0;
    // Condition texts on a waybill's client code `scode` and a client's `d11_code`.
    QString 민수_SONGCHK, 관수_SONGCHK, 민수_YONGCHK, 관수_YONGCHK;

    // ---- geometry (R)
    int vleft = 0, vtop = 0, vthisform_top = 0, vthisform_left = 0, v_form_ht = 0, v_form_wt = 0;
    int v_exp = 0;

    // ---- files
    QPointer<QFile> noutfile;  // R: the one text-writer handle (opened on song.dat)

    // ---- other values the start-ups set
    int rec_chk = 0;        // R M
    bool _carchk = false;   // R M
    int 영업정보 = 0;        // R
    int ext_cnt = 0;        // S
    QString V_공장주소;      // M: plant street address

    // ---- the daily report screen rview
    Decimal TMg1, TMg2;     // month totals 사급 and 관급
    QString D_요일, D_요일1;  // weekdays of start_date1 and end_date1, one character

    // ---- the developer tools
    QString _FileName;      // the file the table browser or the program editor chose
    bool message_chk = false;  // false until the layout picker's first activation

    // ---- the order sheets
    // The public-sector order sheet has stored a new order: from then on work area 20
    // holds the view 관수주문서 as K18A, in place of the start-up's 관수.
    bool k18aOrderView = false;
};

// Gives the edition's initial values, as its start-up sets them before and after
// reading the settings (the readers only touch the settings fields). `profile`
// is the firm profile of the ribbon edition (1, or anything else for profile 2);
// the other editions ignore it. Everything else is reset to empty.
void initialize(ProgramState& state, Edition edition, const QDate& today, int profile);

// yyyy.mm.dd, the system's written form of a date.
QString dateText(const QDate& d);
