/*
 * Gives members of the program state to callers by their text name. A static table pairs each
 * listed member's spelling with a getter that wraps the member in a QVariant through the toVariant
 * overloads, and a hash built from that table maps the lower-cased name to its entry. stateValue
 * searches the hash, stateNames walks the table, and withState uses stateValue as the fallback
 * behind a caller's own lookup. Table and hash are built once, on first use, while the values are
 * read from the state at each call.
 */
#include "shell/StateLookup.h"

#include <QHash>

namespace shell {
namespace {

// The member's declared type picks the overload at compile time, so listing a member of a new type
// may need another overload here.
QVariant toVariant(const QString& v) { return v; }
QVariant toVariant(int v) { return v; }
QVariant toVariant(bool v) { return v; }
QVariant toVariant(const QDate& v) { return v; }
// QVariant has no constructor for Decimal, so it is stored as a custom type; a reader gets it back
// unrounded with value<Decimal>().
QVariant toVariant(const Decimal& v) { return QVariant::fromValue(v); }
QVariant toVariant(const QStringList& v) { return v; }
QVariant toVariant(const DateOrText& v)
{
    if (v.isDate()) return v.date();
    if (v.isText()) return v.text();
    // Neither date nor text gives a valid, empty string, so the name still counts as found; an
    // invalid QVariant would look like an unknown name.
    return QString();
}
QVariant toVariant(const QList<bool>& v)
{
    // Copied one by one, since QVariant has no constructor for a list of bool; the order is kept,
    // so positions still match the member's.
    QVariantList list;
    for (bool b : v) list.append(b);
    return list;
}

struct Entry {
    QString name;  // as the system writes it
    StateGetter get;
};

// Makes name and getter from one token, so they cannot drift apart: F(now_recno) gives the name
// now_recno and a getter returning toVariant(s.now_recno). Renaming a member therefore also
// changes the name that statements must use. The lambda captures nothing and takes the state as
// its argument, so one table serves any ProgramState.
#define F(member) Entry{QStringLiteral(#member), [](const ProgramState& s) { return toVariant(s.member); }}

// Every member of the state that holds a value (screens and files are left out).
const QList<Entry>& entries()
{
    static const QList<Entry> list{
    F(V_법인코드), F(_법인코드), F(V_공장코드), F(company2), F(company_jong), F(회사명구분),
    F(swherecustcode), F(jepum_jong), F(company), F(tform7), F(tform9), F(tform10), F(yydate), F(v_date), F(s_date),
    F(e_date), F(start_date), F(end_date), F(start_date1), F(end_date1), F(ddate), F(m_month), F(lcymd),
    F(lcyjfname), F(lcsjfname), F(lcsefname), F(yy1), F(mm1), F(dd1), F(yy2), F(mm2), F(dd2), F(o_date),
    F(last_date), F(ssday), F(_yydate), F(com1_use), F(com2_use), F(com3_use), F(com4_use), F(com1_port),
    F(com1_speed), F(com1_chk), F(com1_data1), F(com1_data), F(com1_stop), F(com2_port), F(com2_speed), F(com2_chk),
    F(com2_data1), F(com2_data), F(com2_stop), F(com3_port), F(com3_speed), F(com3_chk), F(com3_data1), F(com3_stop),
    F(com4_port), F(com4_speed), F(com4_chk), F(com4_data1), F(com4_stop), F(lpt), F(drv), F(bpan), F(ram_d),
    F(ch_nolo), F(as_re), F(sha_d), F(t_majin), F(def_dir), F(net_ip), F(net_port), F(nname_tel), F(eedit1),
    F(yyejung), F(ddong), F(ffdrv_name), F(ssdrv_name), F(ff_dir), F(ss_dir), F(ccom_name), F(ssha_name), F(prt_use),
    F(minondo), F(maxondo), F(iniweight), F(id_chk), F(path_madbf), F(path_yedbf), F(path_sodbf), F(path_mdbf),
    F(path_data), F(nhnd), F(nhnd1), F(nhnd2), F(nhnd3), F(nhnd4), F(nhnd5), F(nhnd6), F(connck), F(nhndtruck),
    F(work), F(work_flag), F(isediting), F(조회용), F(임의발행), F(수정발행), F(회차발행),
    F(재발행), F(삭제복구), F(송장입력수정), F(입력수정), F(삭제표시), F(귀착작업),
    F(송장인쇄), F(prt_chk), F(input_chk), F(dbf_chk0), F(차량조회), F(flag), F(_ipause), F(form_chk_word),
    F(head), F(head1), F(look_code), F(form_name), F(main_form), F(finame), F(recpos), F(now_recno), F(now_recno1),
    F(now_recno2), F(now_recno3), F(now_recno4), F(now_recno_2), F(NOW_RECNO_거), F(no_recno), F(no_recno3),
    F(no1_recno), F(cnow_recno), F(car_recno), F(grid3_rec), F(so_pos), F(wa_recno), F(code_chk), F(del_chk),
    F(old_colm), F(order_key), F(order_key1), F(f_name), F(o_sel), F(combo1), F(ip_pos), F(ip_pos2), F(ttime1),
    F(bp1_on), F(bp2_on), F(batch_count1), F(batch_count2), F(pbsangsan), F(pbsangsan2), F(pbstart1), F(pbstart2),
    F(chul_ip1), F(chul_ip2), F(bp1_sele), F(bp2_sele), F(tbp1_sele), F(tbp2_sele), F(prt_flag), F(prt_flag2),
    F(다음차1), F(다음차2), F(in_data1), F(in_data2), F(bp_cnt), F(bp_cnt2), F(binsong), F(binsong1),
    F(binsong2), F(panno), F(com_data), F(resend), F(pbcancel1), F(pbend1), F(sjcancel), F(pbsend), F(통신_FLAG1),
    F(통신_FLAG2), F(mol_ip), F(moltal), F(moltal1), F(moltal_ip), F(inbuffercount), F(ccode), F(ccono), F(ccno),
    F(now_cono), F(o_cono), F(song_ccono), F(yyecode), F(c_code), F(현장_CODE), F(배합코드), F(same_bcode),
    F(적재루베), F(수금금액), F(운반비), F(구분), F(car_jong), F(기사명), F(H출하자1),
    F(v_order_no), F(iplanno), F(예정입력), F(hogi), F(hhon), F(hhonhwa), F(ffly), F(sslag), F(ssc), F(ssilc),
    F(ssno), F(ggno), F(ggol), F(ssiment), F(kks), F(ccel), F(msx1), F(mmsx), F(mmsx_org), F(v_d14name), F(v_msize),
    F(v_mimate), F(V_순환골재), F(V_혼합물종류), F(V_박리방지제), F(V_구제ASP), F(V_신제ASP),
    F(V_재생첨가제), F(v_g1), F(v_g2), F(v_g3), F(v_g4), F(v_g5), F(v_s1), F(v_s2), F(v_c1), F(v_c2),
    F(V_채움), F(v_asp), F(V_박리), F(V_재생), F(V_순환사용1), F(V_순환사용2), F(V_KS구분),
    F(smixold), F(smixnew), F(smixrecycle), F(srecycleqty), F(tot_ye), F(tot_ch), F(tot_jan), F(lube_total),
    F(ga_total), F(po_total), F(총수금액), F(oye_tlastmodified), F(oso_tlastmodified), F(결재칸수),
    F(결재11), F(결재21), F(결재22), F(결재31), F(결재32), F(결재33), F(결재41), F(결재42),
    F(결재43), F(결재44), F(결재51), F(결재52), F(결재53), F(결재54), F(결재55), F(결재61),
    F(결재62), F(결재63), F(결재64), F(결재65), F(결재66), F(결재71), F(결재72), F(결재73),
    F(결재74), F(결재75), F(결재76), F(결재77), F(MG_민수), F(MG_관수), F(MG_수의), F(MG_개인),
    F(MG_일반), F(MG_관리), F(MG_장기), F(MG_신용), F(관수주문서), F(민수주문서),
    F(민수_SONGCHK), F(관수_SONGCHK), F(민수_YONGCHK), F(관수_YONGCHK), F(vleft), F(vtop), F(vthisform_top),
    F(vthisform_left), F(v_form_ht), F(v_form_wt), F(v_exp), F(rec_chk), F(_carchk), F(영업정보), F(ext_cnt),
    F(V_공장주소),
        F(amsx), F(sj1_prt), F(sj2_prt), F(송장1),
    // the daily report screen
    F(TMg1), F(TMg2), F(D_요일), F(D_요일1),
    };
    return list;
}

#undef F

const QHash<QString, const Entry*>& byName()
{
    static const QHash<QString, const Entry*> index = [] {
        QHash<QString, const Entry*> h;
        // Two members that differ only in case would share a key here, and the later one would
        // win. The stored pointers stay valid because the list behind entries() is static and
        // const.
        for (const Entry& e : entries()) h.insert(e.name.toLower(), &e);
        return h;
    }();
    return index;
}

}  // namespace

QVariant stateValue(const ProgramState& state, const QString& name)
{
    const auto& index = byName();
    // Brought to the form of the keys, with outer blanks dropped as well: " NOW_RECNO " finds
    // now_recno.
    auto it = index.constFind(name.trimmed().toLower());
    return it == index.cend() ? QVariant() : (*it)->get(state);
}

QStringList stateNames()
{
    QStringList names;
    for (const Entry& e : entries()) names.append(e.name);
    return names;
}

sql::Lookup withState(const ProgramState& state, const sql::Lookup& values)
{
    // The state is captured by reference, so it must outlive the returned lookup, which sees
    // values set later. The caller's lookup is copied in.
    return [&state, values](const QString& name) -> QVariant {
        if (values) {
            QVariant v = values(name);
            // Validity decides, not content: a caller's empty string or zero is valid and hides
            // the state's value of the same name.
            if (v.isValid()) return v;
        }
        return stateValue(state, name);
    };
}

}  // namespace shell
