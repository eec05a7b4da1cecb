#include "masterdata/PlanEntryPickers.h"

#include "masterdata/PickLists.h"
#include "platform/sql/Connections.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/DataRouting.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>

#include <map>

namespace masterdata {

namespace {

QLineEdit* field(QWidget* container, const QString& name)
{
    if (!container) return nullptr;
    if (container->objectName() == name) return qobject_cast<QLineEdit*>(container);
    return container->findChild<QLineEdit*>(name);
}

void setField(QWidget* container, const QString& name, const QString& value)
{
    if (QLineEdit* e = field(container, name)) e->setText(value);
}

void zeroQuantity(QWidget* container)
{
    if (!container) return;
    if (QLineEdit* e = field(container, QStringLiteral("예정량"))) {
        e->setText(QStringLiteral("0"));
        return;
    }
    if (auto* d = container->findChild<QDoubleSpinBox*>(QStringLiteral("예정량"))) d->setValue(0);
    if (auto* i = container->findChild<QSpinBox*>(QStringLiteral("예정량"))) i->setValue(0);
}

std::unique_ptr<tables::MemoryCursor> emptyOf(const QStringList& fields)
{
    tables::Structure s;
    for (const QString& f : fields) s.append({f, tables::FieldType::Character, 10});
    return std::make_unique<tables::MemoryCursor>(s);
}

}  // namespace

void 출하예정입력(AppContext& ctx, QWidget* form, QWidget* container, QWidget* box, const QString& mode,
                  const QString& /*edition*/, const QString& clientCode, RibbonStyle* style)
{
    QTimer* timer = form ? form->findChild<QTimer*>(QStringLiteral("Timer3")) : nullptr;
    if (timer) timer->stop();
    const bool sites = mode.trimmed().compare(QStringLiteral("hyun"), Qt::CaseInsensitive) == 0;
    QLineEdit* source = field(container, sites ? QStringLiteral("현장명") : QStringLiteral("거래처명"));
    if (!source) source = qobject_cast<QLineEdit*>(box);
    const QString pattern = u'%' + (source ? source->text().trimmed() : QString()) + u'%';

    const QString alias = sites ? QStringLiteral("im_hyun") : QStringLiteral("im_ger");
    const int r = sites ? sql::selectInto(ctx.sql(), ctx.state.nhnd,
                                          "select * from tovr165 where d11_code = ?code and d16_cname like ?pat order by d16_code desc",
                                          sql::lookupFrom({{"code", clientCode.trimmed()}, {"pat", pattern}}), ctx.data(), alias)
                        : sql::selectInto(ctx.sql(), ctx.state.nhnd, "select * from tovr110 where d11_cname like ?pat order by d11_code",
                                          sql::lookupFrom({{"pat", pattern}}), ctx.data(), alias);
    if (r != sql::Done)
        sql::placeCursor(ctx.data(), alias,
                         emptyOf(sites ? QStringList{"d11_code", "d16_code", "d16_cname", "d16_tele", "d16_addr", "d16_15name", "d16_kiro"}
                                       : QStringList{"d11_code", "d11_cname", "d15_name"}));
    tables::Cursor* c = ctx.data().area(alias);
    const bool empty = !c || c->visibleCount() == 0;
    openPickList(ctx, sites ? QStringLiteral("browse2") : QStringLiteral("browse1"), form, style);

    // An empty list leaves the operator's typed values alone.
    if (!empty && c && !c->eof()) {
        if (!sites) {
            setField(container, QStringLiteral("거래처코드"), c->trimmed(u"d11_code"));
            setField(container, QStringLiteral("거래처명"), c->trimmed(u"d11_cname"));
            if (QLineEdit* next = field(container, QStringLiteral("현장코드"))) next->setFocus();
        } else {
            setField(container, QStringLiteral("현장코드"), c->trimmed(u"d16_code"));
            setField(container, QStringLiteral("현장명"), c->trimmed(u"d16_cname"));
            setField(container, QStringLiteral("비고"), c->trimmed(u"d16_tele"));
            auto* modifying = container ? container->findChild<QCheckBox*>(QStringLiteral("예정수정")) : nullptr;
            if (!modifying || !modifying->isChecked()) zeroQuantity(container);
        }
    }
    if (timer) timer->start();
}

void ensureClientSiteView(AppContext& ctx)
{
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd);
    if (!c || !c->dialect().isSqlite()) return;
    c->execute(QStringLiteral(
        "CREATE VIEW IF NOT EXISTS \"거래처정보\" AS SELECT g.d11_code AS \"업체코드\", g.d11_cname AS \"거래처명\", "
        "h.d16_code AS \"현장코드\", h.d16_cname AS \"현장명\", h.d16_tele AS \"전화번호\", g.d11_addr AS \"주소\" "
        "FROM tovr110 g LEFT JOIN tovr165 h ON h.d11_code = g.d11_code"));
}

bool 출하예정입력1(AppContext& ctx, const QString& search, QWidget* target, const QString& mode)
{
    ensureClientSiteView(ctx);
    const QString text = search.trimmed();
    const bool sites = mode.trimmed().compare(QStringLiteral("hyun"), Qt::CaseInsensitive) == 0;
    shell::데이타처리(ctx, QStringLiteral("\"업체코드\", \"거래처명\", \"현장코드\", \"현장명\", \"전화번호\", \"주소\""), QStringLiteral("거래처정보"),
                      QString(), QStringLiteral("im_ger"), QStringLiteral("R"));

    struct Row {
        QString code, client, siteCode, site, tel, addr;
    };
    std::map<std::pair<QString, QString>, Row> rows;  // by client name and site name
    tables::Cursor* all = ctx.data().area(QStringLiteral("im_ger"));
    const QString publicClass = ctx.state.MG_관수.isEmpty() ? QStringLiteral("2") : ctx.state.MG_관수;
    if (all && all->fieldIndex(u"업체코드") >= 0) {
        all->scan([&](tables::Cursor& r) {
            Row row{r.trimmed(u"업체코드"), r.trimmed(u"거래처명"), r.trimmed(u"현장코드"), r.trimmed(u"현장명"), r.trimmed(u"전화번호"),
                    r.trimmed(u"주소")};
            if (!(sites ? row.site : row.client).contains(text)) return;
            if (row.code.startsWith(publicClass) || row.site.contains(QStringLiteral("NULL"))) return;
            rows.try_emplace({row.client, row.site}, row);
        });
        all->goTop();
    }

    const tables::Structure s{{"d11_code", tables::FieldType::Character, 10}, {"d11_cname", tables::FieldType::Character, 60},
                              {"현장코드", tables::FieldType::Character, 10},  {"현장명", tables::FieldType::Character, 100},
                              {"전화번호", tables::FieldType::Character, 30},  {"주소", tables::FieldType::Character, 100}};
    ctx.folder.makeFolder(u"temp");
    ctx.data().close(QStringLiteral("imhyun_disp"));
    const QString path = ctx.folder.resolve(u"temp\\imhyun_disp.dbf");
    try {
        tables::Table::create(path, s);
        tables::Table& t = ctx.data().openTable(0, QStringLiteral("imhyun_disp"), path);
        for (const auto& [key, r] : rows)
            t.appendRecord({{"d11_code", r.code}, {"d11_cname", r.client}, {"현장코드", r.siteCode}, {"현장명", r.site},
                            {"전화번호", r.tel}, {"주소", r.addr}});
        t.goTop();
    } catch (const tables::Error& e) {
        ctx.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
        return false;
    }
    if (rows.empty()) {
        ctx.prompter().tell(QStringLiteral("확인"), QStringLiteral("찾는거래처가 없습니다!"), prompt::Icon::Question);
        return false;
    }
    prompt::PickList list;
    list.title = QStringLiteral(" > 거래처 자료  < ");
    list.headers = QStringList{" 거래처코드 ", " 거래처 명 "};
    std::vector<const Row*> order;
    for (const auto& [key, r] : rows) {
        list.rows.append({r.code, r.client});
        order.push_back(&r);
    }
    int chosen = ctx.prompter().pick(list);
    if (chosen < 0 || chosen >= int(order.size())) chosen = 0;  // closing the window is a choice too
    tables::Cursor* t = ctx.data().area(QStringLiteral("imhyun_disp"));
    if (t) {
        t->goTop();
        t->skip(chosen);
    }
    const QString codeName = field(target, QStringLiteral("거래처코드")) ? QStringLiteral("거래처코드") : QStringLiteral("Text18");
    const QString nameName = field(target, QStringLiteral("거래처명")) ? QStringLiteral("거래처명") : QStringLiteral("Text19");
    setField(target, codeName, order[chosen]->code);
    setField(target, nameName, order[chosen]->client);
    return true;
}

}  // namespace masterdata
