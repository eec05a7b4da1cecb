/*
 * Maps the names of state members to small functions that read them, so a test can list expected
 * values as data. A getter passes its member through show, which turns flag lists, string lists
 * and DateOrText into plain text and leaves other types as they are. mismatch looks up the
 * expected names one by one and returns a message for the first difference. An empty result means
 * that all the expected values matched; members that were not listed are not looked at.
 */
#pragma once
// Reads a member of the state by its system name, for table-driven checks.
#include "common/ProgramState.h"

#include <QHash>
#include <QVariant>

#include <functional>

namespace statefields {

using Getter = std::function<QVariant(const ProgramState&)>;

// The prefix keeps a real date apart from text that merely looks like one. A value that is neither
// reads as an empty string, not as an invalid variant.
inline QVariant show(const DateOrText& v)
{
    if (v.isDate()) return QStringLiteral("date ") + v.text();
    if (v.isText()) return QStringLiteral("text ") + v.text();
    return QString();
}
inline QVariant show(const QStringList& v) { return v.join(u'|'); }
// One letter per flag, so {true, false, true} reads "TFT" and a list of the wrong length fails as
// well.
inline QVariant show(const QList<bool>& v)
{
    QString s;
    for (bool b : v) s += b ? u'T' : u'F';
    return s;
}
// Takes the types that have no overload above; for those that have one, the plain function wins
// over the template. The value keeps its own type, so an int member is expected as an int.
template <class T>
QVariant show(const T& v) { return QVariant::fromValue(v); }

// Uses the name twice, as the key text and as the member access, so the two cannot drift apart and
// a renamed member stops the build.
#define STATE_FIELD(name) {QStringLiteral(#name), [](const ProgramState& s) { return show(s.name); }}

inline const QHash<QString, Getter>& getters()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. A member must be added here before mismatch can check it.
    static const QHash<QString, Getter> g{
        STATE_FIELD(V_법인코드), STATE_FIELD(_법인코드), STATE_FIELD(V_공장코드), STATE_FIELD(company2),
        STATE_FIELD(company_jong), STATE_FIELD(jepum_jong), STATE_FIELD(company), STATE_FIELD(tform7),
        STATE_FIELD(tform9), STATE_FIELD(tform10), STATE_FIELD(yydate), STATE_FIELD(v_date), STATE_FIELD(s_date),
        STATE_FIELD(e_date), STATE_FIELD(start_date1), STATE_FIELD(end_date1), STATE_FIELD(ddate),
        STATE_FIELD(m_month), STATE_FIELD(lcymd), STATE_FIELD(lcyjfname), STATE_FIELD(lcsjfname),
        STATE_FIELD(o_date), STATE_FIELD(ssday), STATE_FIELD(com1_use), STATE_FIELD(com2_use),
        STATE_FIELD(com3_use), STATE_FIELD(com4_use), STATE_FIELD(com1_port), STATE_FIELD(com1_speed),
        STATE_FIELD(com1_chk), STATE_FIELD(com1_data1), STATE_FIELD(com1_data), STATE_FIELD(com1_stop),
        STATE_FIELD(com2_port), STATE_FIELD(com2_speed), STATE_FIELD(com2_chk), STATE_FIELD(com2_data1),
        STATE_FIELD(com2_data), STATE_FIELD(com2_stop), STATE_FIELD(com3_port), STATE_FIELD(com3_speed),
        STATE_FIELD(com3_chk), STATE_FIELD(com3_data1), STATE_FIELD(com3_stop), STATE_FIELD(com4_port),
        STATE_FIELD(com4_speed), STATE_FIELD(com4_chk), STATE_FIELD(com4_data1), STATE_FIELD(com4_stop),
        STATE_FIELD(lpt), STATE_FIELD(drv), STATE_FIELD(bpan), STATE_FIELD(ram_d), STATE_FIELD(ch_nolo),
        STATE_FIELD(as_re), STATE_FIELD(sha_d), STATE_FIELD(t_majin), STATE_FIELD(def_dir), STATE_FIELD(net_ip),
        STATE_FIELD(net_port), STATE_FIELD(id_chk), STATE_FIELD(path_madbf), STATE_FIELD(path_data),
        STATE_FIELD(connck), STATE_FIELD(work), STATE_FIELD(work_flag), STATE_FIELD(isediting),
        STATE_FIELD(조회용), STATE_FIELD(송장인쇄), STATE_FIELD(prt_chk), STATE_FIELD(hogi), STATE_FIELD(amsx),
        STATE_FIELD(mmsx), STATE_FIELD(ip_pos), STATE_FIELD(ip_pos2), STATE_FIELD(sj1_prt), STATE_FIELD(sj2_prt),
        STATE_FIELD(송장1), STATE_FIELD(통신_FLAG1), STATE_FIELD(in_data2), STATE_FIELD(binsong),
        STATE_FIELD(pbsangsan), STATE_FIELD(panno), STATE_FIELD(no_recno), STATE_FIELD(now_recno),
        STATE_FIELD(now_recno1), STATE_FIELD(now_recno2), STATE_FIELD(NOW_RECNO_거), STATE_FIELD(car_recno),
        STATE_FIELD(구분), STATE_FIELD(c_code), STATE_FIELD(MG_수의), STATE_FIELD(MG_개인), STATE_FIELD(MG_관리),
        STATE_FIELD(MG_장기), STATE_FIELD(민수_SONGCHK), STATE_FIELD(민수_YONGCHK), STATE_FIELD(vleft),
        STATE_FIELD(vtop), STATE_FIELD(vthisform_top), STATE_FIELD(vthisform_left), STATE_FIELD(v_form_ht),
        STATE_FIELD(v_form_wt), STATE_FIELD(v_exp), STATE_FIELD(rec_chk), STATE_FIELD(_carchk),
        STATE_FIELD(inbuffercount), STATE_FIELD(V_KS구분),
    };
    return g;
}

#undef STATE_FIELD

// Each expected value against the member of that name; returns the first mismatch, or empty.
inline QString mismatch(const ProgramState& s, const QVariantMap& expected)
{
    // A QVariantMap runs in key order, so the first mismatch is the first by name, not by place in
    // the test.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        auto g = getters().find(it.key());
        // An unknown name is reported as a mismatch, so a misspelt expectation cannot pass
        // unnoticed.
        if (g == getters().end()) return QStringLiteral("no getter for ") + it.key();
        const QVariant actual = (*g)(s);
        // The variants themselves are compared and toString serves the message alone. With 2 held
        // and 3 expected, company_jong gives "company_jong: got '2', expected '3'".
        if (actual != it.value())
            return QStringLiteral("%1: got '%2', expected '%3'").arg(it.key(), actual.toString(), it.value().toString());
    }
    return {};
}

}  // namespace statefields
