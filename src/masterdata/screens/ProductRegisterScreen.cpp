/*
 * Shows the product list in a grid above a set of edit boxes and passes the boxes to the register
 * functions for adding, changing and deleting. reload reads the list into list_ and gives the grid
 * a separate copy, listed_; both are addressed by the same record numbers. Making a cell current
 * runs showRow, which fills the boxes. Text typed into a cell is kept in edits_ until the next
 * reload and reaches the register through the boxes. filling_ mutes the grid's signals while the
 * code itself moves the selection.
 */
#include "masterdata/screens/ProductRegisterScreen.h"
#include "masterdata/screens/RegisterWidgets.h"

#include "masterdata/screens/TextBox.h"
#include "platform/ui/AppLogo.h"
#include "platform/ui/FormKeys.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/RibbonStyle.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/StyledGrid.h"
#include "platform/ui/TitleBar.h"
#include "shell/DayLog.h"
#include "shell/screens/FormLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace masterdata {

namespace {

// One grid column: heading, field name in the product list and width. The position in the table is
// the column index used by the model and by cellEdited.
struct ListColumn {
    const char* header;
    const char* column;  // empty: the KS text
    int width;
};

const std::vector<ListColumn> kListColumns{
    {"코드", "d14_code", 45},          {"혼합물종류", "혼합물종류", 120}, {"규 격", "d14_name", 120},
    {"입도", "MISIZE", 60},            {"아스팔트종류", "MIMATE", 100},  {"채움재의종류", "HONHWA", 90},
    {"박리방지제", "박리방지제", 80}, {"구제아스팔트", "구제asp", 80}, {"신제아스팔트", "신제asp", 80},
    {"재생첨가제", "재생첨가제", 80}, {"순환골재량", "순환사용1", 80}, {"최저온도값", "MINONDO1", 60},
    {"최고온도값", "MAXONDO1", 60},    {"KS구분", "", 50},               {"관수단가", "D14_GOAN1", 70},
    {"민수단가", "D14_MINSU1", 70},
};

// Gives a field as text, or an empty string when the cursor lacks the column. A double is first
// written with six fixed decimals, so 12.5 is parsed from 12.500000 and no exponent form can reach
// Decimal.
QString cellValue(const tables::Cursor& c, const QString& column)
{
    const int i = c.fieldIndex(column);
    if (i < 0) return {};
    const QVariant v = c.value(i);
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toString();
    if (v.typeId() == QMetaType::Double) return Decimal::parse(QString::number(v.toDouble(), 'f', 6)).toString();
    return v.toString();
}

// Index of the KS구분 entry in kListColumns, counted from 0. It must move with that entry, since
// editing and painting both depend on it.
const int kKsColumn = 13;

}  // namespace

// The product list: the KS column shows the KS mark; what is typed into a cell is kept
// for the boxes.
class ProductRegisterScreen::ListModel : public TypedModel {
public:
    explicit ListModel(QObject* parent) : TypedModel(parent)
    {
        QList<ui::GridColumn> columns;
        for (int i = 0; i < int(kListColumns.size()); ++i) {
            const ListColumn& c = kListColumns[i];
            // The last argument makes a column editable: the code in column 0 identifies the
            // product and the KS mark is derived, so both stay read-only.
            ui::GridColumn col(QString::fromUtf8(c.header), QString::fromUtf8(c.column), c.width,
                               ui::Mask::text(ui::Mask::Trim::None), i != 0 && i != kKsColumn);
            col.alignment = Qt::AlignLeft;
            columns.append(col);
        }
        setColumns(columns);
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        // Other columns and roles, and rows without a record, go to the base model. The KS column
        // has no field name of its own, so its text is worked out here from ks구분.
        if (index.column() != kKsColumn || (role != Qt::DisplayRole && role != Qt::EditRole) || !cursor() ||
            recnoOfRow(index.row()) <= 0)
            return ui::CursorTableModel::data(index, role);
        QString mark;
        try {
            cursor()->readRecord(recnoOfRow(index.row()), [&](const tables::Cursor& c) { mark = ksText(c.value(u"ks구분")); });
        } catch (const tables::Error&) {
            // A damaged record paints empty.
        }
        return mark;
    }
};

ProductRegisterScreen::ProductRegisterScreen(AppContext& ctx, RibbonStyle* style, QWidget* parent)
    : QDialog(parent), ctx_(ctx), style_(style)
{
    ui::enterMovesNext(this);
    setObjectName(QStringLiteral("규격"));
    setWindowTitle(QStringLiteral("제품규격관리"));
    setModal(true);
    // The widgets must exist before reload, which uses the grid and model at once. The null code
    // passed there leaves no row chosen.
    buildUi();
    ctx_.state.now_recno = 0;
    reload(QString());
    move(ctx_.state.vleft, ctx_.state.vtop);
    ctx_.state.form_name = QStringLiteral("규격");
    ctx_.state.work_flag = QStringLiteral("work");
    shell::text_backcol(ctx_, this);
    if (style_) style_->apply(this);
}

void ProductRegisterScreen::buildUi()
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    auto* top = new QVBoxLayout(this);
    auto* bar = new TitleBar(style_, this, TitleBar::Controls(TitleBar::Minimize | TitleBar::Maximize | TitleBar::Close));
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setCaption(QStringLiteral("제품규격관리"));
    // The title bar's close control closes without the steps of the screen's own 닫기.
    connect(bar, &TitleBar::closeRequested, this, &QDialog::reject);
    top->addWidget(bar);
    auto* head = new QHBoxLayout;
    auto* logo = new AppLogo(QStringLiteral("제품 규격 관리"), this, style_);
    logo->setObjectName(QStringLiteral("logo"));
    auto* firm = new QLabel(ctx_.state.tform7, this);
    firm->setObjectName(QStringLiteral("tform7"));
    head->addWidget(logo);
    head->addStretch();
    head->addWidget(firm);
    top->addLayout(head);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid1"));
    styleGrid(grid_, style_, 20);
    model_ = new ListModel(this);
    ui::bindGrid(grid_, model_);
    ui::keepHeadersWhole(grid_, model_);  // whatever the font of the edition
    // TypedModel::setData has noted the column and text before the base class handles the edit, so
    // they can be read here. The record number is turned back into a grid row for cellEdited.
    model_->setStore([this](tables::Cursor& record, int, const QVariant&) {
        if (!filling_) cellEdited(model_->rowOfRecno(record.recno()), model_->typedColumn());
        return true;
    });
    grid_->verticalHeader()->hide();
    grid_->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    top->addWidget(grid_, 1);
    // Any cell made current loads its row, so that a typed value reaches the boxes.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // reload sets filling_ while it moves the selection, since it calls showRow itself. The
        // selection model belongs to the grid's model, so this connection has to follow bindGrid.
        if (!filling_ && current.isValid()) showRow(current.row());
    });

    auto* boxes = new QGridLayout;
    top->addLayout(boxes);
    const std::pair<const char*, const char*> entries[] = {
        {"규격코드", "규격코드"}, {"규격명", "혼합물의 구분 및 규격"}, {"혼합물종류", "혼합물의 종류"}, {"입도", "입    도"},
        {"아스팔트종류", "아스팔트종류"}, {"채움재종류", "채움재종류"}, {"박리방지제", "박리방지제"},
        {"구제아스팔트", "구제아스팔트"}, {"신제아스팔트", "신제아스팔트"}, {"재생첨가제", "재생첨가제"},
        {"순환골재량1", "순환골재량1"}, {"순환골재량2", "순환골재량2"}, {"최저온도값", "최저온도값"}, {"최고온도값", "최고온도값"},
        {"관수단가", "관 수 단 가"}, {"민수단가", "민 수 단 가"}, {"g1", "굵은골재1"}, {"g2", "굵은골재2"}, {"g3", "굵은골재3"},
        {"g4", "굵은골재4"}, {"g5", "굵은골재5"}, {"s1", "잔골재1"}, {"s2", "잔골재2"}, {"c1", "순환골재1"}, {"c2", "순환골재2"},
        {"채움", "채움재"}, {"asp", "아스팔트"}, {"박리", "박리방지제"}, {"재생", "재생첨가제"},
    };
    // These are object names, not captions; a box renamed in the table above must be renamed here
    // too.
    const QStringList korean{"혼합물종류", "아스팔트종류", "채움재종류", "박리방지제", "구제아스팔트", "신제아스팔트"};
    int i = 0;
    for (const auto& [name, caption] : entries) {
        auto* b = new TextBox(QString::fromUtf8(name), this);
        b->setKoreanInput(korean.contains(b->objectName()));
        // Four label and box pairs fill each grid row. Entry 5 goes to row 1, with its label in
        // column 2 and its box in column 3.
        boxes->addWidget(new QLabel(QString::fromUtf8(caption), this), i / 4, (i % 4) * 2);
        boxes->addWidget(b, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    ks_ = new QComboBox(this);
    ks_->setObjectName(QStringLiteral("ks구분"));
    ks_->addItems({"KS", "비KS"});
    // The counter now stands at 29, one past the last entry, which puts the KS choice in row 7,
    // columns 2 and 3.
    boxes->addWidget(new QLabel(QStringLiteral("KS구분"), this), i / 4, (i % 4) * 2);
    boxes->addWidget(ks_, i / 4, (i % 4) * 2 + 1);
    // Each box takes the width and kind of its column: prices whole numbers of six
    // digits, temperatures of three, quantities six digits and two places.
    for (const ProductField& f : productFields()) {
        auto* b = f.kind == ProductField::Ks ? nullptr : qobject_cast<TextBox*>(box(f.box));
        if (!b) continue;
        // Text is tested first, so the test on the letter M further down sees number fields and
        // not text columns such as those that also begin with M.
        if (f.kind == ProductField::Text) b->setByteWidth(f.width);
        else if (f.kind == ProductField::Price) b->setNumber(6, 0);
        else if (f.column.startsWith(u"M", Qt::CaseInsensitive)) b->setNumber(3, 0);
        else b->setNumber(6, 2);
    }
    tellRefusals(this, ctx_.prompter());
    // The box is used without a null test: every number or price field in productFields needs a
    // TextBox of that name in the table above. showRow and boxValues rely on the same for text
    // fields.
    for (const ProductField& f : productFields())
        if (f.kind == ProductField::Number || f.kind == ProductField::Price) box(f.box)->setText(QStringLiteral("0"));

    auto* commands = new QHBoxLayout;
    top->addLayout(commands);
    auto* autoNo = new QCheckBox(QStringLiteral("자동번호부여"), this);
    autoNo->setObjectName(QStringLiteral("자동번호부여"));
    autoNo->setChecked(true);
    connect(autoNo, &QCheckBox::toggled, this, [autoNo](bool on) { autoNo->setText(on ? QStringLiteral("자동번호부여") : QStringLiteral("수동번호부여")); });
    auto* fresh = new QCheckBox(QStringLiteral("신규입력"), this);
    fresh->setObjectName(QStringLiteral("신규입력"));
    // clicked comes from the operator's action in either direction, ticking or unticking; a
    // setChecked from code does not start a new product.
    connect(fresh, &QCheckBox::clicked, this, &ProductRegisterScreen::newProduct);
    commands->addWidget(autoNo);
    commands->addWidget(fresh);
    auto addButton = [&](const char* name, void (ProductRegisterScreen::*slot)()) {
        auto* b = new QPushButton(QString::fromUtf8(name), this);
        b->setObjectName(QString::fromUtf8(name));
        // Push buttons in a dialog are auto-default, so Enter in a box could otherwise press one
        // of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        commands->addWidget(b);
    };
    addButton("등록", &ProductRegisterScreen::registerClicked);
    addButton("수정", &ProductRegisterScreen::modifyClicked);
    addButton("삭제", &ProductRegisterScreen::deleteClicked);
    addButton("닫기", &ProductRegisterScreen::closeClicked);
    resize(1230, 760);
}

// Finds TextBox children alone, by object name; an unknown name gives null.
QLineEdit* ProductRegisterScreen::box(const QString& name) const { return findChild<TextBox*>(name); }
QCheckBox* ProductRegisterScreen::check(const QString& name) const { return findChild<QCheckBox*>(name); }
QPushButton* ProductRegisterScreen::button(const QString& name) const { return findChild<QPushButton*>(name); }

void ProductRegisterScreen::reload(const QString& code)
{
    list_ = readProductList(ctx_);
    // The edits are keyed by record number, and after a new read the same number may belong to
    // another product.
    edits_.clear();
    filling_ = true;
    // The list shows a copy; nothing is current until a row is chosen.
    std::unique_ptr<tables::MemoryCursor> listed = listedCopy(*list_);
    // One past the last record, so with 20 products the copy stands at 21 and has no current
    // record.
    listed->go(listed->recordCount() + 1);
    // The model changes to the new copy before the assignment below destroys the old one; the
    // other order would leave it with a dangling pointer.
    model_->setCursor(listed.get());
    listed_ = std::move(listed);
    filling_ = false;
    highlighted_ = -1;
    // A null code ends here with no row highlighted and the focus unmoved. An empty but non-null
    // code still goes through the search.
    if (code.isNull()) return;
    for (int r = 0; r < model_->rowCount(); ++r) {
        // The model's record number is applied directly to list_, so the copy must number its
        // records as list_ does.
        list_->go(model_->recnoOfRow(r));
        if (productCodeMatches(list_->trimmed(u"d14_code"), code)) {
            // The current cell is set with signals muted, then showRow is called once by hand. It
            // therefore runs even if the view reports no change.
            filling_ = true;
            grid_->setCurrentIndex(model_->index(r, 0));
            filling_ = false;
            showRow(r);
            break;
        }
    }
    grid_->setFocus();
}

// Keeps the typed text under record number and lower-case column name, the same key showRow looks
// up. A second edit of a cell replaces the first. The code column and the KS column, whose name is
// empty, are turned away.
void ProductRegisterScreen::cellEdited(int row, int column)
{
    if (row < 0 || row >= model_->rowCount() || column < 0 || column >= int(kListColumns.size())) return;
    const QString col = QString::fromUtf8(kListColumns[column].column);
    if (col.isEmpty() || column == 0) return;
    edits_.insert({model_->recnoOfRow(row), col.toLower()}, model_->typed());
}

// Moves list_ to the row's record and fills the boxes from it, putting text typed into the grid
// ahead of the stored value. A row outside the model changes nothing.
void ProductRegisterScreen::showRow(int row)
{
    if (row < 0 || row >= model_->rowCount()) return;
    const int recno = model_->recnoOfRow(row);
    highlighted_ = row;
    list_->go(recno);
    // The shared state counts rows from 1, so grid row 0 is stored as 1; the constructor's 0
    // stands for no row.
    ctx_.state.now_recno = row + 1;
    for (const ProductField& f : productFields()) {
        if (f.kind == ProductField::Ks) {
            ks_->setCurrentText(ksText(list_->value(u"ks구분")));
            continue;
        }
        const auto edited = edits_.constFind({recno, f.column.toLower()});
        QString v = (edited != edits_.cend() ? *edited : cellValue(*list_, f.column)).trimmed();
        // Prices are shown as whole numbers with English grouping, so 12500 appears as 12,500.
        if (f.kind == ProductField::Price) v = QLocale(QLocale::English).toString(qlonglong(readNumber(v).toInt()));
        if (f.kind != ProductField::Text && v.isEmpty()) v = QStringLiteral("0");
        box(f.box)->setText(v);
    }
}

// Collects the box texts under their column names, exactly as shown. A price may therefore still
// hold its thousands separator, as in 12,500.
ProductValues ProductRegisterScreen::boxValues() const
{
    ProductValues v;
    for (const ProductField& f : productFields())
        v.insert(f.column, f.kind == ProductField::Ks ? ks_->currentText() : box(f.box)->text());
    return v;
}

// Prepares a new entry when automatic numbering is ticked and otherwise leaves the boxes alone.
// The code is worked out from the loaded list. Boxes not named below, such as the mixture kind and
// the quantities, keep the values of the product last shown.
void ProductRegisterScreen::newProduct()
{
    if (!check("자동번호부여")->isChecked()) return;
    box("규격코드")->setText(nextProductCode(*list_));
    for (const char* name : {"규격명", "입도", "아스팔트종류", "채움재종류"}) box(QString::fromUtf8(name))->clear();
    for (const char* name : {"민수단가", "관수단가", "최저온도값", "최고온도값"}) box(QString::fromUtf8(name))->setText(QStringLiteral("0"));
    box("규격코드")->setFocus();
}

void ProductRegisterScreen::registerClicked()
{
    // The boxes are read before the call because reload refills them. When registering fails there
    // is no reload, and what was typed stays in place.
    const ProductValues v = boxValues();
    if (registerProduct(ctx_, v, list_.get())) reload(v.value("d14_code").trimmed());
}

void ProductRegisterScreen::modifyClicked()
{
    const ProductValues v = boxValues();
    if (modifyProduct(ctx_, v)) reload(v.value("d14_code").trimmed());
}

void ProductRegisterScreen::deleteClicked()
{
    QString select;
    // deleteProduct also sets select, the code to highlight afterwards. It is looked up below in
    // the list as it stood before the reload.
    const bool removed = deleteProduct(ctx_, box("규격코드")->text(), list_.get(), &select);
    // After removing the first product, or with a code in no row, nothing is highlighted.
    bool anyMatch = false;
    for (int r = 0; r < model_->rowCount() && !anyMatch; ++r) {
        list_->go(model_->recnoOfRow(r));
        anyMatch = productCodeMatches(list_->trimmed(u"d14_code"), select);
    }
    // The list is read again even when nothing was removed, which also drops pending cell edits.
    // With no removal and no matching row, the null code leaves the list without a highlight.
    reload(anyMatch || removed ? select : QString());
}

void ProductRegisterScreen::closeClicked()
{
    // The shared product view is read again from the server.
    if (ctx_.data().areaOf(QStringLiteral("im_baehap")) > 0)
        sql::selectInto(ctx_.sql(), ctx_.state.nhnd, QStringLiteral("select * from tovr140 order by d14_code"), {}, ctx_.data(),
                        QStringLiteral("im_baehap"));
    accept();
}

// accept and reject both end here, so the shared work state is cleared whichever way the dialog
// closes. finished_ keeps a second call from clearing values that another screen may have set
// since.
void ProductRegisterScreen::done(int r)
{
    if (!finished_) {
        finished_ = true;
        ctx_.state.work = 0;
        ctx_.state.finame.clear();
        ctx_.state.work_flag.clear();
    }
    QDialog::done(r);
}

void ProductRegisterScreen::focusInEvent(QFocusEvent* e)
{
    if (style_) style_->apply(this);
    QDialog::focusInEvent(e);
}

}  // namespace masterdata
