/*
 * Maintains the short code-and-name lists of aggregates, cements and admixtures in one dialog
 * whose columns, table and texts come from spec_. Rows are read by readMaterialSource into the
 * work area spec_.alias. If that area holds a table file, adding, deleting and editing work on it
 * directly; otherwise they go as statements through shell::데이타처리, where a result of 1 means
 * success. After adding or deleting, the list is read again and its current row set anew. Leaving
 * the code box checks the typed code or proposes one.
 */
#include "masterdata/screens/MaterialDialogs.h"
#include "context/RegistryKeys.h"

#include "masterdata/screens/TextBox.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/DataRouting.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

namespace {

void tell(AppContext& ctx, const QString& text) { ctx.prompter().tell(QString(), text); }

}  // namespace

MaterialDialog::MaterialDialog(AppContext& ctx, PickDialog kind, QWidget* parent)
    : PickEditDialog(ctx, kind, parent), spec_(materialSpec(kind))
{
    setObjectName(spec_.keyWord.toLower());
    setWindowTitle(spec_.windowTitle);
    // With CustomizeWindowHint only the listed hints apply, so the title bar has no close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    ProgramState& s = ctx.state;
    title_->setText(spec_.word + (s.isediting ? QStringLiteral(" 관리") : QStringLiteral(" 선택")));
    setColumns(spec_.columns);
    code_ = new TextBox(QStringLiteral("code"), this);
    code_->setMaxLength(2);
    auto* kindBox = new TextBox(QStringLiteral("kind"), this);
    kindBox->setKoreanInput(true);
    kind_ = kindBox;
    auto makeButton = [this](const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(caption);
        b->setAutoDefault(false);
        return b;
    };
    add_ = makeButton(QStringLiteral("추가"));
    delete_ = makeButton(QStringLiteral("삭제"));
    pick_ = makeButton(QString());
    pick_->setObjectName(QStringLiteral("Command1"));
    pick_->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));

    auto* lay = titleAndListLayout(pick_);
    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(spec_.codeLabel, this));
    entry->addWidget(code_);
    entry->addWidget(kind_, 1);
    entry->addWidget(add_);
    entry->addWidget(delete_);
    entry->addWidget(modeButton_);
    lay->addLayout(entry);

    connect(add_, &QPushButton::clicked, this, [this] { _exe(QStringLiteral("추가")); });
    connect(delete_, &QPushButton::clicked, this, [this] { _exe(QStringLiteral("삭제")); });
    connect(modeButton_, &QPushButton::clicked, this, [this] { _exe(modeButton_->objectName()); });
    connect(pick_, &QPushButton::clicked, this, [this] { pickHighlighted(); });
    // Fires on Enter and also on loss of focus, so moving from the code box to a button can run
    // leaveCode before the button's own action.
    connect(code_, &QLineEdit::editingFinished, this, &MaterialDialog::leaveCode);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        // Only the first two columns sort. They compare as trimmed text, so "10" comes before "9".
        if (col > 1 || !source()) return;
        const QString field = columns().at(col).field;
        source()->setOrder([field](const tables::Cursor& r) { return r.text(field).trimmed(); });
        fillGrid();
    });

    // Opening: the first row is highlighted; the list opens on LOOK_CODE.
    tables::Cursor* c = readMaterialSource(ctx, spec_);
    // Taken before the pointer moves below, so the highlight starts on the first row even when the
    // look-up finds nothing.
    s.now_recno = (c && !c->eof()) ? c->recno() : 0;
    applyOpeningStyle(modecolor::highlight());
    const QString look = s.look_code.trimmed();
    s.ccode = look;
    if (c) {
        // Matches a part of the code: "1" stops at the first row whose code contains it, be it
        // "01" or "10". Without a match the pointer goes past the last record, which leaves the
        // list with no current row.
        if (look.isEmpty() || !c->locate([&](const tables::Cursor& r) { return r.text(spec_.codeField).contains(look); })) {
            c->goBottom();
            c->skip();
        } else {
            s.now_recno = c->recno();  // the highlight follows the located row
        }
    }
    fillGrid();
    setColumnToolTip(0, QStringLiteral("추가 하려면 오른쪽 마우스를 클릭하세요"));
    if (!s.isediting) grid_->setFocus();
}

// Looked up at each call, so a cursor replaced by a re-read is picked up. It can be null.
tables::Cursor* MaterialDialog::source() const { return context().data().area(spec_.alias); }

// An empty or unknown code puts the pointer past the end, so no row is current afterwards.
void MaterialDialog::reread(const QString& goCode)
{
    tables::Cursor* c = readMaterialSource(context(), spec_);
    if (!c) return;
    if (goCode.isEmpty() || !c->locate([&](const tables::Cursor& r) { return r.trimmed(spec_.codeField) == goCode; })) {
        c->goBottom();
        c->skip();
    }
    fillGrid();
}

// Needs a source standing on a record; pickHighlighted makes sure of that before calling. The
// extra fields are read only for the kind that has them.
PickedRow MaterialDialog::readPicked() const
{
    const tables::Cursor* c = source();
    PickedRow r{c->trimmed(spec_.codeField), c->trimmed(spec_.nameField), {}, {}, {}, {}};
    if (spec_.kind == PickDialog::Cement) {
        r.fly = c->number(u"FLY");
        r.slag = c->number(u"SLAG");
    }
    if (spec_.kind == PickDialog::Admixture) r.remk = c->trimmed(u"remk");
    return r;
}

void MaterialDialog::_exe(const QString& name)
{
    if (name == u"추가") addRow();
    else if (name == u"삭제") {
        // Goes by the button's caption, not by isediting. The key handler asks the question and
        // then calls deleteCurrentRow.
        if (label2() == u"선택") gkey_chk(7, 0, spec_.keyWord, 1, this);
    } else if (name == modeButton_->objectName()) {
        gkey_chk(-1, 0, spec_.keyWord, 1, this);
        setLabel2(context().state.isediting ? QStringLiteral("선택") : QStringLiteral("수정"));
    }
}

void MaterialDialog::leaveCode()
{
    AppContext& ctx = context();
    // The code is noted before the re-read, because record numbers may differ afterwards; the row
    // is then found again by its code.
    const QString at = (source() && !source()->eof()) ? source()->trimmed(spec_.codeField) : QString();
    tables::Cursor* c = readMaterialSource(ctx, spec_);
    if (c && !(!at.isEmpty() && c->locate([&](const tables::Cursor& r) { return r.trimmed(spec_.codeField) == at; }))) {
        c->goBottom();
        c->skip();
    }
    fillGrid();
    const QString typed = code_->text().trimmed();
    if (!typed.isEmpty()) {
        bool found = false;
        if (c) {
            // Scanning moves the pointer, so the record is noted and restored. 0 stands for the
            // end of the source, where there is no record to return to.
            const int keep = c->eof() ? 0 : c->recno();
            c->scan([&](tables::Cursor& r) { found = found || r.trimmed(spec_.codeField) == typed; });
            if (keep > 0) c->go(keep);
        }
        // 1 means the typed code is free, 0 that it is taken.
        ctx.state.input_chk = found ? 0 : 1;
        if (found) tell(ctx, QStringLiteral("이미 등록된 코드입니다"));
        return;
    }
    // Reached only with a blank code box: the codes in use are collected and a new one is proposed
    // from them.
    QStringList codes;
    if (c) {
        const int keep = c->eof() ? 0 : c->recno();
        c->scan([&](tables::Cursor& r) { codes << r.trimmed(spec_.codeField); });
        if (keep > 0) c->go(keep);
    }
    code_->setText(proposeMaterialCode(codes));
}

void MaterialDialog::addRow()
{
    AppContext& ctx = context();
    setLabel2(QStringLiteral("선택"));
    QString code = code_->text().trimmed();
    // Cement codes are padded to two places before the check and the insert, so "1" is looked up
    // and stored as "01".
    if (spec_.kind == PickDialog::Cement && !code.isEmpty()) code = code.rightJustified(2, u'0');
    // The code is checked here, whatever an earlier check of any dialog found.
    bool free = !code.isEmpty();
    // The ready-mix console's local master (a table file in the area) is edited in place.
    tables::Table* local = context().data().table(spec_.alias);
    // Record numbers start at 1, and the loop stops at the first match. A row marked deleted does
    // not block its code.
    if (free && local) {
        for (int r = 1; r <= local->recordCount() && free; ++r)
            local->readRecord(r, [&](const tables::Cursor& c) { free = c.isDeleted() || c.trimmed(spec_.codeField) != code; });
    } else if (free) {
        std::unique_ptr<tables::MemoryCursor> n;
        // The code counts as free only if the query succeeded, returned a row and counted 0. A
        // failed query therefore refuses the code like a duplicate.
        free = ctx.sql().select(ctx.state.nhnd, QStringLiteral("select count(*) as n from %1 where %2 = ?code").arg(spec_.table, spec_.codeField),
                                {{QStringLiteral("code"), code}}, n) == 1 &&
               n && n->integer(u"n") == 0;
    }
    ctx.state.input_chk = free ? 1 : 0;
    if (!free) {
        tell(ctx, spec_.refusal);
        code_->setFocus();
        return;
    }
    const QString kind = kind_->text().trimmed().left(25);
    QString stmt;
    if (spec_.kind == PickDialog::Cement)
        stmt = QStringLiteral("insert into SIMENT (SNO, SIMENT, FLY, SLAG, sc, silc) values (?code, ?kind, 0, 0, 0, 0)");
    else
        stmt = QStringLiteral("insert into %1 (%2, %3) values (?code, ?kind)").arg(spec_.table, spec_.codeField, spec_.nameField);
    int r = 1;
    if (local) {
        try {
            // The blank record comes first because both replacements write to the current record.
            // If one fails, its message is shown and the general failure message follows below.
            local->appendBlank();
            local->replace(spec_.codeField, code);
            local->replace(spec_.nameField, kind);
        } catch (const tables::Error& e) {
            tell(ctx, e.message());
            r = -1;
        }
    } else {
        r = shell::데이타처리(ctx, stmt, spec_.table, {}, {}, QStringLiteral("W"),
                             sql::lookupFrom({{QStringLiteral("code"), code}, {QStringLiteral("kind"), kind}}),
                             QStringLiteral("nhnd"));
    }
    if (r != 1) {
        // Nothing stored: the boxes keep what was typed.
        tell(ctx, QStringLiteral("입력 실패!"));
        return;
    }
    if (spec_.kind == PickDialog::Cement) {
        // Brings the shared cement values in line with the zeros just inserted.
        ctx.state.ffly = Decimal();
        ctx.state.sslag = Decimal();
        ctx.state.ssc = Decimal();
        ctx.state.ssilc = Decimal();
    }
    // Puts the list's current row on the new entry.
    reread(code);
    // leaveCode trims the box, so this blank counts as empty and leads to a proposal.
    code_->setText(QStringLiteral(" "));
    kind_->setText(QString(25, u' '));
    grid_->setFocus();
    if (spec_.proposeAfterAdd) {
        // The box has to be empty for leaveCode to propose the next code; the new row stays
        // current, as leaveCode finds it again by its code.
        code_->clear();
        leaveCode();
    }
}

void MaterialDialog::deleteCurrentRow()
{
    AppContext& ctx = context();
    tables::Cursor* c = source();
    if (!c || c->eof()) return;
    const QString code = c->trimmed(spec_.codeField);
    if (tables::Table* local = ctx.data().table(spec_.alias)) {
        local->deleteRecord();  // the console's local master: the row marked deleted
        reread(QString());
        return;
    }
    const int r = shell::데이타처리(ctx, QString(), spec_.table, QStringLiteral("%1 = ?code").arg(spec_.codeField), {},
                                   QStringLiteral("D"), sql::lookupFrom({{QStringLiteral("code"), code}}), QStringLiteral("nhnd"));
    if (r != 1) tell(ctx, QStringLiteral("삭제 실패!"));
    // Runs after a failure too, so the list shows what the table really holds. No row is current
    // afterwards.
    reread(QString());
}

bool MaterialDialog::storeCell(int, const QString& field, const QVariant& value, const QVariant& old)
{
    QString column;
    // Matching against the spec's columns ignores case and yields the spec's spelling, so only a
    // known field name gets into the statement. An unknown field is accepted without storing.
    for (const GridColumn& g : spec_.columns)
        if (!g.field.isEmpty() && g.field.compare(field, Qt::CaseInsensitive) == 0) column = g.field;
    if (column.isEmpty()) return true;
    // A local master took the value already: its file is the store.
    if (context().data().table(spec_.alias)) return true;
    tables::Cursor* c = source();
    const bool isCode = column == spec_.codeField;
    // When the code itself was edited, the cursor already holds the new value, so the stored row
    // is found by the old one: changing "03" to "05" updates where the code is "03".
    const QString key = isCode ? old.toString().trimmed() : c->trimmed(spec_.codeField);
    const int r = shell::데이타처리(context(),
                                   QStringLiteral("update %1 set %2 = ?v where %3 = ?key").arg(spec_.table, column, spec_.codeField),
                                   spec_.table, {}, {}, QStringLiteral("U"),
                                   sql::lookupFrom({{QStringLiteral("v"), value.toString().trimmed()}, {QStringLiteral("key"), key}}),
                                   QStringLiteral("nhnd"));
    if (r != 1) tell(context(), QStringLiteral("수정 실패!"));
    // False makes the list put the old value back.
    return r == 1;
}

void openMaterialDialog(AppContext& ctx, PickDialog kind)
{
    // The dialog lives on the stack, so it exists only until runModal returns. If form_chk holds
    // no widget, the cast gives null and the dialog has no parent.
    MaterialDialog dlg(ctx, kind, qobject_cast<QWidget*>(ctx.state.form_chk.data()));
    ctx.state.ed_name = &dlg;
    const QString name = kind == PickDialog::Cement      ? keys::cementDialog
                         : kind == PickDialog::Admixture ? keys::admixtureDialog
                                                         : keys::aggregateDialog;
    ctx.runModal(dlg, name);
}

}  // namespace masterdata
