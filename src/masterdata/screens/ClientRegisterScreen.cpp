/*
 * Shows clients on the left and the sites of the selected client on the right, each list above a
 * panel of boxes. Selecting a client reads its values, fills the panel, loads its sites and
 * selects the first one. The register and modify buttons gather the panels into ClientValues or
 * SiteValues, pass them to the store functions and reload the lists on success. filling_ keeps
 * list changes made by the code from coming back as selections. Staff codes, the selected client
 * and held_ stay in members because the boxes do not carry them.
 */
#include "masterdata/screens/ClientRegisterScreen.h"

#include "masterdata/PickLists.h"
#include "masterdata/screens/PickListDialog.h"
#include "masterdata/screens/RegisterWidgets.h"
#include "masterdata/screens/AddressSearchScreen.h"
#include "masterdata/screens/TextBox.h"
#include "platform/ui/AppLogo.h"
#include "platform/ui/FormKeys.h"
#include "platform/sql/Connections.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/RibbonStyle.h"
#include "platform/ui/StyledGrid.h"
#include "platform/ui/TitleBar.h"
#include "shell/DayLog.h"
#include "shell/screens/FormLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

namespace {

const QColor kBoxFocus(128, 255, 255);

// The columns of both lists are made here, so they share the text mask and the left alignment.
ui::GridColumn column(const char* header, const char* field, int width)
{
    ui::GridColumn c(QString::fromUtf8(header), QString::fromUtf8(field), width, ui::Mask::text(), true);
    c.alignment = Qt::AlignLeft;
    return c;
}

const QList<ui::GridColumn> kClientGrid{
    column("코드", "d11_code", 50),     column("상호", "d11_cname", 180), column("전화번호", "d11_tel", 90),
    column("대표자", "d11_name", 90),   column("사업번호", "d11_cno", 90),  column("주민번호", "d11_jmno", 90),
    column("업태", "d11_uptae", 90),    column("종목", "d11_jong", 120),
};

// Two columns carry the heading 코드: the first is the site's own code, the second the client's.
const QList<ui::GridColumn> kSiteGrid{
    column("코드", "D16_CODE", 35),        column("현장명", "D16_CName", 150),   column("코드", "D11_CODE", 40),
    column("거래처명", "D11_CName", 120),  column("담당코드", "D15_CODE", 30),   column("담당자명", "D16_15Name", 60),
    column("단가율(%)", "D31_priper", 60), column("주소", "D16_ADDR", 170),      column("전화번호", "D16_TELE", 100),
    column("현장위치", "D16_POSI", 90),    column("비 고", "D16_REMK", 90),      column("단가구분", "D17_jogun", 80),
    column("여신금액", "D16_여신액", 80),  column("왕복시간", "D16_TIME", 80),   column("왕복거리", "D16_KIRO", 80),
    column("급지", "D16_급지", 40),
};

// Indexed by the clicked header section, so the order must follow kClientGrid: section 1 is 상호 and
// gives d11_cname. The eighth column, 종목, has no entry here, and sortBy ignores a click on it.
const QStringList kSortColumns{"d11_code", "d11_cname", "D11_TEL", "D11_Name", "D11_CNo", "D11_JmNo", "D11_Uptae"};

// A list over a copy of the rows read, the marked row tinted.
QTableView* makeGrid(QWidget* parent, ui::CursorTableModel* model, const int& marked, RibbonStyle* style, const QString& name)
{
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    styleGrid(g, style, 20);
    ui::bindGrid(g, model);
    ui::keepHeadersWhole(g, model);  // whatever the font of the edition
    // The mark is captured by reference, so a new value shows at the next repaint without setting
    // the rule again. The variable must live as long as the model uses the rule; the callers pass
    // members of the screen.
    model->setColourRule([&marked](const tables::Cursor&, int recno, int) {
        // 0 stands for no marked row, as record numbers start at 1; the cells then keep their
        // default colours.
        if (marked <= 0) return ui::CellColours{};
        return ui::CellColours{recno == marked ? QColor(0, 255, 255) : QColor(Qt::white), {}};
    });
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    return g;
}

// Takes the code from combo items written as "caption:code": "관수:2" gives "2". This works for
// codes of one character.
QString lastChar(const QString& s) { return s.isEmpty() ? QString() : s.right(1); }

}  // namespace

ClientRegisterScreen::ClientRegisterScreen(AppContext& ctx, RibbonStyle* style, QWidget* parent)
    : QDialog(parent), ctx_(ctx), style_(style)
{
    ui::enterMovesNext(this);
    setObjectName(QStringLiteral("현장기초"));
    setWindowTitle(QStringLiteral("거래처/현장 관리"));
    setModal(true);
    // The widgets must exist before the steps below, which look them up by name.
    buildUi();
    move(ctx_.state.vleft, ctx_.state.vtop);
    ctx_.state.form_name = QStringLiteral("현장기초");
    shell::text_backcol(ctx_, this);
    if (style_) style_->apply(this);
    // The staff lists come before the first client is selected, because fillClientPanel looks up
    // the client's staff code in them.
    loadStaff();
    reloadClients(QStringLiteral("d11_code"), QString());
}

ClientRegisterScreen::~ClientRegisterScreen() = default;

// Widgets are reached later through their object names, so a name given here is a key for box,
// combo, check and button. Renaming one without its uses makes the lookup return null where the
// callers expect a widget.
void ClientRegisterScreen::buildUi()
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    auto* top = new QVBoxLayout(this);
    auto* bar = new TitleBar(style_, this, TitleBar::Controls(TitleBar::Maximize | TitleBar::Close));
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setCaption(QStringLiteral("거래처/현장 관리"));
    // The title bar's close control closes without the steps of the screen's own 닫기.
    connect(bar, &TitleBar::closeRequested, this, &QDialog::reject);
    top->addWidget(bar);
    auto* title = new AppLogo(QStringLiteral("거래처 / 현장관리"), this, style_);
    title->setObjectName(QStringLiteral("logo"));
    auto* firm = new QLabel(ctx_.state.tform7, this);
    firm->setObjectName(QStringLiteral("tform7"));
    auto* head = new QHBoxLayout;
    head->addWidget(title);
    head->addStretch();
    head->addWidget(firm);
    top->addLayout(head);

    auto* halves = new QHBoxLayout;
    top->addLayout(halves);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    halves->addLayout(left, 1);
    halves->addLayout(right, 1);

    // The caption goes into the given column and the box into the next, so a row of two pairs uses
    // columns 0 and 2.
    auto addBox = [this](QGridLayout* g, int row, int col, const QString& name, const QString& caption, bool korean) {
        auto* b = new TextBox(name, this);
        b->setFocusColor(kBoxFocus);
        b->setKoreanInput(korean);
        g->addWidget(new QLabel(caption, this), row, col);
        g->addWidget(b, row, col + 1);
        return b;
    };
    auto addCombo = [this](QGridLayout* g, int row, int col, const QString& name, const QString& caption, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->addItems(items);
        g->addWidget(new QLabel(caption, this), row, col);
        g->addWidget(c, row, col + 1);
        return c;
    };
    auto addCheck = [this](QLayout* l, const QString& name, const QString& caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(name);
        l->addWidget(c);
        return c;
    };
    auto addButton = [this](QLayout* l, const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Enter moves to the next box in this dialog; an auto-default button could be pressed by
        // it instead.
        b->setAutoDefault(false);
        l->addWidget(b);
        return b;
    };

    // ---- client half
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("거래처검색"), this));
    auto* search = new TextBox(QStringLiteral("거래처검색"), this);
    search->setFocusColor(kBoxFocus);
    search->setKoreanInput(true);
    searchRow->addWidget(search);
    left->addLayout(searchRow);
    connect(search, &QLineEdit::returnPressed, this, &ClientRegisterScreen::search);

    clientModel_ = new ui::CursorTableModel(nullptr, kClientGrid, this);
    clientGrid_ = makeGrid(this, clientModel_, clientMarked_, style_, QStringLiteral("거래처목록"));
    clientGrid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    left->addWidget(clientGrid_, 1);
    // Setting a cursor or a current cell from code can raise this signal too. Without the filling_
    // test, selectClientRow would start itself again through its own setCurrentIndex.
    connect(clientModel_, &ui::CursorTableModel::currentRecordChanged, this, [this](int recno) {
        if (!filling_) selectClientRow(clientModel_->rowOfRecno(recno));
    });
    connect(clientGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &ClientRegisterScreen::sortBy);

    auto* panel = new QGridLayout;
    left->addLayout(panel);
    addBox(panel, 0, 0, "거래처코드", "거래처코드", false);
    addBox(panel, 0, 2, "거래처명", "거래처명", true);
    addCombo(panel, 1, 0, "민관구분", "민관구분", {"민수:1", "관수:2"});
    addBox(panel, 1, 2, "사업자번호", "등록번호", false);
    addBox(panel, 2, 0, "대표자명", "대표자명", true);
    addBox(panel, 2, 2, "주민번호", "주민번호", false);
    addBox(panel, 3, 0, "주소", "주      소", true);
    addBox(panel, 3, 2, "업태", "업      태", true);
    addBox(panel, 4, 0, "종목", "종       목", true);
    addBox(panel, 4, 2, "거래처전화번호", "전화 번호", true);
    addBox(panel, 5, 0, "핸드폰번호", "휴대전화", false);
    addBox(panel, 5, 2, "팩스", "팩      스", false);
    addBox(panel, 6, 0, "이메일", "이 메 일", false);
    addBox(panel, 6, 2, "비고2", "비       고", true);
    auto* staff = addCombo(panel, 7, 0, "담당자코드", "담당자명", {});
    addBox(panel, 7, 2, "담당자명", "", true);
    // The position of the items matters as well as their codes: fillClientPanel sets the index by
    // number, so "관리:2" must stay second.
    addCombo(panel, 8, 0, "구분코드", "업체구분", {"정상:1", "관리:2", "장기:3", "신용의뢰:4"});
    auto* siteClass = addCombo(panel, 8, 2, "현장구분", "현장처리구분", {"거래처별", "현장별"});
    siteClass->setStyleSheet(QStringLiteral("QComboBox:focus { background-color: rgb(128,255,128); }"));
    auto* vat = new QGroupBox(QStringLiteral("VAT 구 분"), this);
    vat->setObjectName(QStringLiteral("부가세구분"));
    auto* vatRow = new QHBoxLayout(vat);
    auto* v1 = new QRadioButton(QStringLiteral("별도"), vat);
    v1->setObjectName(QStringLiteral("부가세구분1"));
    auto* v2 = new QRadioButton(QStringLiteral("포함"), vat);
    v2->setObjectName(QStringLiteral("부가세구분2"));
    vatRow->addWidget(v1);
    vatRow->addWidget(v2);
    v1->setChecked(true);
    panel->addWidget(vat, 9, 0, 1, 2);
    // Has no visible place but carries the postcode between fillClientPanel, the address search
    // and the values that are stored.
    auto* post = new TextBox(QStringLiteral("우편번호"), this);
    post->hide();
    auto* postButton = new QPushButton(QStringLiteral("우편번호검색"), this);
    postButton->setObjectName(QStringLiteral("우편번호검색"));
    postButton->hide();
    connect(postButton, &QPushButton::clicked, this, [this] {
        // This screen is its own target: the search finds the boxes 주소 and 우편번호 by those names and
        // fills them.
        AddressSearchScreen search(ctx_, this);
        ctx_.runModal(search, QStringLiteral("zipcode"));
    });
    // activated fires for a choice by the operator and not for setCurrentIndex, so filling the
    // panel does not overwrite clientStaffCode_. The item carries the code in its user data and
    // the bare name one role further.
    connect(staff, qOverload<int>(&QComboBox::activated), this, [this, staff](int i) {
        clientStaffCode_ = staff->itemData(i).toString();
        box("담당자명")->setText(staff->itemData(i, Qt::UserRole + 1).toString());
    });

    auto* clientButtons = new QHBoxLayout;
    left->addLayout(clientButtons);
    auto* fresh = addCheck(clientButtons, "신규입력", "신규입력");
    auto* autoNo = addCheck(clientButtons, "자동번호부여", "자동번호부여");
    autoNo->setChecked(true);
    // The check box acts as a push button. clicked is not raised by setChecked, so taking the tick
    // off again does not start a second new client.
    connect(fresh, &QCheckBox::clicked, this, [this, fresh] {
        newClient();
        fresh->setChecked(false);
    });
    connect(autoNo, &QCheckBox::toggled, this, [autoNo](bool on) { autoNo->setText(on ? QStringLiteral("자동번호부여") : QStringLiteral("수동번호부여")); });
    connect(addButton(clientButtons, "거래처등록", "등록"), &QPushButton::clicked, this, &ClientRegisterScreen::registerClientClicked);
    connect(addButton(clientButtons, "거래처수정", "수정"), &QPushButton::clicked, this, &ClientRegisterScreen::modifyClientClicked);
    connect(addButton(clientButtons, "거래처삭제", "삭제"), &QPushButton::clicked, this, &ClientRegisterScreen::deleteClientClicked);
    connect(addButton(clientButtons, "닫기", "닫기"), &QPushButton::clicked, this, &ClientRegisterScreen::closeScreen);

    // ---- site half
    siteModel_ = new ui::CursorTableModel(nullptr, kSiteGrid, this);
    siteGrid_ = makeGrid(this, siteModel_, siteMarked_, style_, QStringLiteral("현장목록"));
    siteGrid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Site headers take no clicks because selectSiteRow counts rows from the top of sites_; the
    // list must keep the cursor's order.
    siteGrid_->horizontalHeader()->setSectionsClickable(false);
    right->addWidget(siteGrid_, 1);
    connect(siteModel_, &ui::CursorTableModel::currentRecordChanged, this, [this](int recno) {
        if (!filling_) selectSiteRow(siteModel_->rowOfRecno(recno));
    });

    auto* sp = new QGridLayout;
    right->addLayout(sp);
    // Code and name of the client are shown here for reference; they follow the selection and
    // cannot be typed.
    addBox(sp, 0, 0, "현장_거래처코드", "거래처코드", false)->setEnabled(false);
    addBox(sp, 0, 2, "현장_거래처명", "거래처명", false)->setEnabled(false);
    addBox(sp, 1, 0, "현장코드", "현장 코드", false);
    addBox(sp, 1, 2, "현장명", "현  장  명", true);
    auto* siteStaff = addCombo(sp, 2, 0, "text11", "담당자명", {});
    siteStaff->setEnabled(false);
    addBox(sp, 2, 2, "현장_담당자명", "", false)->setReadOnly(true);
    addBox(sp, 3, 0, "현장연락처1", "현장연락처1", true);
    addBox(sp, 3, 2, "현장연락처2", "현장연락처2", true);
    addBox(sp, 4, 0, "특기사항1", "특 기 사 항1", true);
    addBox(sp, 4, 2, "특기사항2", "특 기 사 항2", true);
    addCombo(sp, 5, 0, "현장구분1", "현장처리구분", {"거래처별", "현장별"});

    auto* siteButtons = new QHBoxLayout;
    right->addLayout(siteButtons);
    auto* siteFresh = addCheck(siteButtons, "현장신규입력", "신규입력");
    auto* siteAuto = addCheck(siteButtons, "현장자동번호부여", "자동번호부여");
    siteAuto->setChecked(true);
    auto* shipped = addCheck(siteButtons, "송장거래현장조회", "송장거래현장조회");
    connect(siteFresh, &QCheckBox::clicked, this, [this, siteFresh] {
        newSite();
        siteFresh->setChecked(false);
    });
    connect(siteAuto, &QCheckBox::toggled, this, [siteAuto](bool on) { siteAuto->setText(on ? QStringLiteral("자동번호부여") : QStringLiteral("수동번호부여")); });
    connect(shipped, &QCheckBox::clicked, this, &ClientRegisterScreen::shippedSitesClicked);
    connect(addButton(siteButtons, "현장등록", "등록"), &QPushButton::clicked, this, &ClientRegisterScreen::registerSiteClicked);
    connect(addButton(siteButtons, "현장수정", "수정"), &QPushButton::clicked, this, &ClientRegisterScreen::modifySiteClicked);
    connect(addButton(siteButtons, "현장삭제", "삭제"), &QPushButton::clicked, this, &ClientRegisterScreen::deleteSiteClicked);
    connect(addButton(siteButtons, "현장닫기", "닫기"), &QPushButton::clicked, this, &ClientRegisterScreen::closeScreen);
    // Widths (code-page-949 bytes) of the columns behind the boxes, and the masks.
    const std::pair<const char*, int> widths[] = {
        {"거래처검색", 30},     {"거래처코드", 6},  {"대표자명", 20},    {"주소", 60},
        {"업태", 30},           {"종목", 30},       {"거래처전화번호", 20}, {"핸드폰번호", 20}, {"팩스", 20},
        {"이메일", 40},         {"비고2", 60},      {"담당자명", 20},   {"현장코드", 4},     {"현장명", 60},
        {"현장연락처1", 20},    {"현장연락처2", 40}, {"특기사항1", 60}, {"특기사항2", 60},
    };
    // The widths count bytes, not characters: a Hangul syllable takes two in code page 949, so the
    // 20 of 대표자명 hold ten syllables. Each name in the table must belong to a box made above.
    for (const auto& [name, bytes] : widths) box(QString::fromUtf8(name))->setByteWidth(bytes);
    box("사업자번호")->setDigitForm(DigitForm::BusinessNumber);
    box("주민번호")->setDigitForm(DigitForm::ResidentNumber);
    box("우편번호")->setDigitForm(DigitForm::Postcode);
    tellRefusals(this, ctx_.prompter());
    resize(1230, 760);
}

TextBox* ClientRegisterScreen::box(const QString& name) const { return findChild<TextBox*>(name); }
QComboBox* ClientRegisterScreen::combo(const QString& name) const { return findChild<QComboBox*>(name); }
QCheckBox* ClientRegisterScreen::check(const QString& name) const { return findChild<QCheckBox*>(name); }
QPushButton* ClientRegisterScreen::button(const QString& name) const { return findChild<QPushButton*>(name); }
// 1 is 별도 and 2 is 포함, from the number at the end of the object name.
QRadioButton* ClientRegisterScreen::vatOption(int n) const { return findChild<QRadioButton*>(QStringLiteral("부가세구분%1").arg(n)); }

void ClientRegisterScreen::loadStaff()
{
    std::unique_ptr<tables::MemoryCursor> staff;
    // A failed query leaves both staff lists empty and the screen usable for the rest.
    if (ctx_.sql().select(ctx_.state.nhnd, "select d15_code, d15_name from tovr150 order by d15_code", QVariantMap{}, staff) != sql::Done)
        return;
    for (QComboBox* c : {combo("담당자코드"), combo("text11")}) {
        c->clear();
        staff->scan([&](tables::Cursor& r) {
            // The item shows code and name together, but lookups go by the code in its user data,
            // so the shown text can change without touching findData.
            c->addItem(r.trimmed(u"d15_code") + QStringLiteral("  ") + r.trimmed(u"d15_name"), r.trimmed(u"d15_code"));
            c->setItemData(c->count() - 1, r.trimmed(u"d15_name"), Qt::UserRole + 1);
        });
    }
    // setCurrentIndex does not raise activated, so the code and the name box are set by hand to
    // match the first item.
    if (combo("담당자코드")->count() > 0) {
        combo("담당자코드")->setCurrentIndex(0);
        clientStaffCode_ = combo("담당자코드")->itemData(0).toString();
        box("담당자명")->setText(combo("담당자코드")->itemData(0, Qt::UserRole + 1).toString());
    }
}

// Stores the record number, not the row, because the colour rule compares record numbers. The
// model passed in decides which of the two marks changes.
void ClientRegisterScreen::markRow(ui::CursorTableModel* model, int row)
{
    (model == clientModel_ ? clientMarked_ : siteMarked_) = model->recnoOfRow(row);
    model->repaint();
}

void ClientRegisterScreen::fillClientGrid()
{
    filling_ = true;
    clientMarked_ = 0;
    // The grid gets a copy, so the code here can move clients_ about, as clientRowOf does, without
    // moving the grid's cursor. The old mark was dropped above because it belongs to the previous
    // list.
    clientList_ = listedCopy(*clients_);
    clientModel_->setCursor(clientList_.get());
    filling_ = false;
}

// Walks the rows in grid order and compares trimmed codes; -1 when none matches. It moves clients_
// although it is const, so a caller that needs a certain record must go to it afterwards. It
// relies on the copy and clients_ sharing their record numbers.
int ClientRegisterScreen::clientRowOf(const QString& code) const
{
    const QString c = code.trimmed();
    for (int r = 0; r < clientModel_->rowCount(); ++r) {
        clients_->go(clientModel_->recnoOfRow(r));
        if (clients_->trimmed(u"d11_code") == c) return r;
    }
    return -1;
}

void ClientRegisterScreen::reloadClients(const QString& orderKey, const QString& selectCode)
{
    ctx_.state.order_key = orderKey;
    clients_ = readClientList(ctx_, orderKey);
    fillClientGrid();
    if (clientModel_->rowCount() == 0) {
        // Without clients, the site list is read for an empty code, so no sites of an earlier
        // client stay listed.
        sites_ = readSiteList(ctx_, QString());
        fillSiteGrid();
        return;
    }
    int row = clientRowOf(selectCode);
    // A code that is empty or no longer in the list, as after a deletion, falls back to the first
    // row.
    if (row < 0) row = 0;
    selectClientRow(row);
    clientGrid_->setFocus();
}

void ClientRegisterScreen::selectClientRow(int row)
{
    if (row < 0 || row >= clientModel_->rowCount()) return;
    const int recno = clientModel_->recnoOfRow(row);
    filling_ = true;
    // Keeps the column the operator was in. Without a current cell the column is -1, which qMax
    // turns into 0.
    clientGrid_->setCurrentIndex(clientModel_->index(row, qMax(0, clientGrid_->currentIndex().column())));
    filling_ = false;
    ctx_.state.now_recno = recno;
    markRow(clientModel_, row);
    clients_->go(recno);
    ClientValues v;
    // When the full record cannot be read, the panel still gets code and name from the list, and
    // the other values stay at their defaults.
    if (!readClient(ctx_, clients_->trimmed(u"d11_code"), v)) {
        v.code = clients_->trimmed(u"d11_code");
        v.cname = clients_->trimmed(u"d11_cname");
    }
    fillClientPanel(v);
    // siteValues takes the client from here later, and selectedMg_ decides the price class of its
    // sites.
    selectedClient_ = v.code;
    selectedMg_ = v.mgcode;
    // Set here as well as in selectSiteRow, because a client without sites does not get that far.
    box("현장_거래처코드")->setText(v.code);
    box("현장_거래처명")->setText(v.cname);
    loadSites(v.code);
    siteGrid_->setFocus();
    if (siteModel_->rowCount() > 0) selectSiteRow(0);
}

void ClientRegisterScreen::fillClientPanel(const ClientValues& v)
{
    const std::pair<const char*, QString> boxes[] = {
        {"거래처코드", v.code}, {"거래처명", v.cname},   {"사업자번호", v.cno}, {"대표자명", v.name},
        {"주민번호", v.jmno},   {"주소", v.addr},        {"업태", v.uptae},     {"종목", v.jong},
        {"거래처전화번호", v.tel}, {"핸드폰번호", v.hp}, {"팩스", v.fax},       {"이메일", v.email},
        {"비고2", v.remk},      {"담당자명", v.staffName}, {"우편번호", v.post},
    };
    for (const auto& [name, value] : boxes) box(QString::fromUtf8(name))->setText(value);
    // Item 0 carries code 1; a blank or other code shows as the second item.
    combo("민관구분")->setCurrentIndex(v.mgcode == u"1" ? 0 : 1);
    (v.vat == u"별도" ? vatOption(1) : vatOption(2))->setChecked(true);
    // Turns the code into the item's position: "3" gives 2, and a blank or unknown code gives 0,
    // the first item.
    const int grade = v.cgubun == u"4" ? 3 : v.cgubun == u"3" ? 2 : v.cgubun == u"2" ? 1 : 0;
    combo("구분코드")->setCurrentIndex(grade);
    // A class that is not in the list gives -1 and a blank combo, which panelValues reads back as
    // 거래처별.
    combo("현장구분")->setCurrentIndex(combo("현장구분")->findText(v.siteClass.trimmed()));
    combo("담당자코드")->setCurrentIndex(combo("담당자코드")->findData(v.staffCode));
    // Kept apart from the combo, so a staff code missing from the list is still passed on when the
    // client is saved.
    clientStaffCode_ = v.staffCode;
}

// The reverse of fillClientPanel. Boxes with a digit form are read through value() and the others
// through text(); codes come from the end of the combo text, so "신용의뢰:4" gives "4".
ClientValues ClientRegisterScreen::panelValues() const
{
    ClientValues v;
    v.code = box("거래처코드")->text();
    v.cname = box("거래처명")->text();
    v.mgcode = lastChar(combo("민관구분")->currentText());
    v.cno = box("사업자번호")->value();
    v.name = box("대표자명")->text();
    v.jmno = box("주민번호")->value();
    v.addr = box("주소")->text();
    v.uptae = box("업태")->text();
    v.jong = box("종목")->text();
    v.tel = box("거래처전화번호")->text();
    v.hp = box("핸드폰번호")->text();
    v.fax = box("팩스")->text();
    v.email = box("이메일")->text();
    v.remk = box("비고2")->text();
    v.staffCode = clientStaffCode_;
    v.staffName = box("담당자명")->text();
    v.vat = vatOption(1)->isChecked() ? QStringLiteral("별도") : QStringLiteral("포함");
    v.cgubun = lastChar(combo("구분코드")->currentText());
    v.siteClass = combo("현장구분")->currentIndex() >= 0 ? combo("현장구분")->currentText() : QStringLiteral("거래처별");
    v.post = box("우편번호")->value();
    return v;
}

void ClientRegisterScreen::loadSites(const QString& clientCode)
{
    sites_ = readSiteList(ctx_, clientCode);
    fillSiteGrid();
}

void ClientRegisterScreen::fillSiteGrid()
{
    filling_ = true;
    // Record numbers of the previous client's sites mean nothing in the new list, so the mark goes
    // first.
    siteMarked_ = 0;
    siteList_ = listedCopy(*sites_);
    siteModel_->setCursor(siteList_.get());
    filling_ = false;
}

void ClientRegisterScreen::selectSiteRow(int row)
{
    if (!sites_ || row < 0 || row >= siteModel_->rowCount()) return;
    filling_ = true;
    siteGrid_->setCurrentIndex(siteModel_->index(row, qMax(0, siteGrid_->currentIndex().column())));
    filling_ = false;
    // The row is counted from the top: row 2 goes to the first record and skips two, landing on
    // the third. This holds while the grid shows the sites in cursor order.
    sites_->goTop();
    sites_->skip(row);
    ctx_.state.now_recno_2 = sites_->recno();
    markRow(siteModel_, row);
    const tables::Cursor& s = *sites_;
    box("현장_거래처코드")->setText(valueText(s, "d11_code"));
    box("현장_거래처명")->setText(valueText(s, "d11_cname"));
    // With automatic numbering off, code and name keep what was typed while the rest of the panel
    // is taken from the selected row.
    if (check("현장자동번호부여")->isChecked()) {
        box("현장코드")->setText(valueText(s, "d16_code"));
        box("현장명")->setText(valueText(s, "d16_cname"));
    }
    siteStaffCode_ = valueText(s, "d15_code");
    combo("text11")->setCurrentIndex(combo("text11")->findData(siteStaffCode_));
    box("현장_담당자명")->setText(valueText(s, "d16_15name"));
    box("현장연락처1")->setText(valueText(s, "d16_tele"));
    box("현장연락처2")->setText(valueText(s, "d16_posi"));
    box("특기사항1")->setText(valueText(s, "d16_remk"));
    combo("현장구분1")->setCurrentIndex(combo("현장구분1")->findText(valueText(s, "현장구분")));
    // These values have no box in the site panel. siteValues starts from held_, so a modification
    // hands them on along with what the boxes hold.
    held_.priper = valueText(s, "d31_priper");
    held_.time = valueText(s, "d16_time");
    held_.kiro = valueText(s, "d16_kiro");
    held_.jogun = heldPriceCutUnit(valueText(s, "d17_jogun"), held_.jogun);
    // The test for empty matters: with neither the client's class nor MG_관수 set, the two would be
    // equal and give "2".
    held_.priceClass = selectedMg_ == ctx_.state.MG_관수 && !selectedMg_.isEmpty() ? QStringLiteral("2") : QStringLiteral("1");
}

void ClientRegisterScreen::sortBy(int column)
{
    if (column < 0 || column >= kSortColumns.size()) return;
    ctx_.state.order_key = kSortColumns[column];
    clients_ = readClientList(ctx_, ctx_.state.order_key);
    fillClientGrid();
    // The order has changed, so the selected client's row must be searched again. The tint alone
    // moves; panel and sites stay, as the client is the same.
    for (int r = 0; r < clientModel_->rowCount(); ++r) {
        clients_->go(clientModel_->recnoOfRow(r));
        if (clients_->trimmed(u"d11_code") == selectedClient_) markRow(clientModel_, r);
    }
}

void ClientRegisterScreen::search()
{
    // clients_ goes along as the list to search. Without a result the pick list does not open and
    // the selection stays.
    if (!findClients(ctx_, box("거래처검색")->text(), *clients_)) return;
    openPickList(ctx_, QStringLiteral("browse1"), this, style_);
    const QString code = chosenClient(ctx_);
    if (code.isEmpty()) return;
    const int row = clientRowOf(code);
    if (row >= 0) selectClientRow(row);
    clientGrid_->setFocus();
}

// withClient also cuts the tie to the selected client, as a new client needs; a new site keeps it,
// because it will belong to that client.
void ClientRegisterScreen::clearSitePanel(bool withClient)
{
    for (const char* name : {"현장코드", "현장명", "현장_담당자명", "현장연락처1", "현장연락처2", "특기사항1", "특기사항2"})
        box(QString::fromUtf8(name))->clear();
    combo("text11")->setCurrentIndex(-1);
    siteStaffCode_.clear();
    held_ = SiteValues();
    // Cleared on top of the fresh SiteValues, so no unit is left for selectSiteRow to pass to
    // heldPriceCutUnit as the previous one.
    held_.jogun.clear();
    if (withClient) {
        box("현장_거래처코드")->clear();
        box("현장_거래처명")->clear();
        combo("현장구분1")->setCurrentIndex(-1);
        selectedClient_.clear();
    }
}

// The code box is left out of the clearing, because its text goes into nextClientCode below
// together with the choice of automatic numbering.
void ClientRegisterScreen::newClient()
{
    for (const char* name : {"거래처명", "대표자명", "주민번호", "사업자번호", "핸드폰번호", "우편번호", "주소", "업태", "종목", "팩스",
                             "담당자명", "거래처전화번호", "이메일", "비고2"})
        box(QString::fromUtf8(name))->clear();
    combo("담당자코드")->setCurrentIndex(-1);
    clientStaffCode_.clear();
    combo("민관구분")->setCurrentIndex(0);
    combo("구분코드")->setCurrentIndex(0);
    vatOption(1)->setChecked(true);
    // Also empties selectedClient_, so the site half has no client until one is selected again.
    clearSitePanel(true);
    selectedMg_.clear();
    box("거래처코드")->setText(nextClientCode(ctx_, box("거래처코드")->text(), check("자동번호부여")->isChecked()));
    box("거래처명")->clear();
}

void ClientRegisterScreen::registerClientClicked()
{
    // The panel is read before the store step because the reload fills it anew; v.code then
    // selects the client just stored. If registerClient returns false, the typed values stay in
    // the boxes.
    const ClientValues v = panelValues();
    if (registerClient(ctx_, v, clients_.get())) reloadClients(QStringLiteral("d11_code"), v.code.trimmed());
}

void ClientRegisterScreen::modifyClientClicked()
{
    // The code typed in the panel says which client is changed, not the row marked in the list.
    const ClientValues v = panelValues();
    if (modifyClient(ctx_, v)) reloadClients(QStringLiteral("d11_code"), v.code.trimmed());
}

void ClientRegisterScreen::deleteClientClicked()
{
    // Receives the code to select after the deletion; when the list does not hold it,
    // reloadClients takes the first row.
    QString select;
    if (deleteClient(ctx_, box("거래처코드")->text(), box("거래처명")->text(), clients_.get(), &select))
        reloadClients(QStringLiteral("d11_code"), select);
}

SiteValues ClientRegisterScreen::siteValues(bool modification) const
{
    // Starts from held_ so that values without a box go along, then overwrites what the screen can
    // show.
    SiteValues v = held_;
    v.clientCode = selectedClient_;
    v.siteCode = box("현장코드")->text();
    v.siteName = box("현장명")->text();
    if (modification) {
        // A modification keeps the site's own staff and class, and a blank class stays blank. A
        // new site takes the staff from the client half, and its class from there too when 현장구분1
        // is blank.
        v.staffCode = siteStaffCode_;
        v.staffName = box("현장_담당자명")->text();
        v.siteClass = combo("현장구분1")->currentIndex() >= 0 ? combo("현장구분1")->currentText() : QString();
    } else {
        v.staffCode = clientStaffCode_;
        v.staffName = box("담당자명")->text();
        v.siteClass = combo("현장구분1")->currentIndex() >= 0 ? combo("현장구분1")->currentText()
                                                             : panelValues().siteClass;
    }
    v.tele = box("현장연락처1")->text();
    v.posi = box("현장연락처2")->text();
    v.remk = box("특기사항1")->text();
    // The site half has no boxes for postcode and address, so both come from the client half.
    v.post = box("우편번호")->value();
    v.addr = box("주소")->text();
    // Worked out again with the rule of selectSiteRow, because newSite resets held_ without
    // selecting a row.
    v.priceClass = !selectedMg_.isEmpty() && selectedMg_ == ctx_.state.MG_관수 ? QStringLiteral("2") : QStringLiteral("1");
    return v;
}

void ClientRegisterScreen::newSite()
{
    // The client stays selected, since the next site code is asked for that client.
    clearSitePanel(false);
    box("현장코드")->setText(nextSiteCode(ctx_, selectedClient_));
}

void ClientRegisterScreen::registerSiteClicked()
{
    const SiteValues v = siteValues(false);
    if (!registerSite(ctx_, v, box("현장_거래처명")->text(), sites_.get())) return;
    ctx_.state.order_key = QStringLiteral("d16_code");
    const int row = clientRowOf(v.clientCode);
    if (row >= 0) {
        // Moves the current cell and the tint without selectClientRow, which would read the client
        // again and refill its panel. filling_ keeps the signal from doing the same.
        filling_ = true;
        clientGrid_->setCurrentIndex(clientModel_->index(row, 0));
        filling_ = false;
        ctx_.state.now_recno = clientModel_->recnoOfRow(row);
        markRow(clientModel_, row);
    }
    loadSites(v.clientCode);
    siteGrid_->setFocus();
    // Selects the first site of the reloaded list, which need not be the one just registered.
    selectSiteRow(0);
}

void ClientRegisterScreen::modifySiteClicked()
{
    const SiteValues v = siteValues(true);
    if (!modifySite(ctx_, v, box("현장_거래처명")->text())) return;
    ctx_.state.order_key = QStringLiteral("d16_code");
    // The client stays as it is; its sites are read again so the list shows the changed values.
    loadSites(v.clientCode);
    siteGrid_->setFocus();
    selectSiteRow(0);
}

void ClientRegisterScreen::deleteSiteClicked()
{
    // Taken from the site half, whose boxes follow the selected site, and read once so the same
    // client is used for the deletion and the reload.
    const QString client = box("현장_거래처코드")->text().trimmed();
    if (!deleteSite(ctx_, client, box("현장코드")->text())) return;
    loadSites(client);
    siteGrid_->setFocus();
    // Does nothing when the last site is gone, because row 0 is then outside the list.
    selectSiteRow(0);
}

// Asks with the code in the client panel; the tick of the check box is not passed on.
void ClientRegisterScreen::shippedSitesClicked() { showShippedSites(ctx_, box("거래처코드")->text()); }

void ClientRegisterScreen::closeScreen() { accept(); }

void ClientRegisterScreen::done(int r)
{
    // accept and reject both end here, so the title bar and the 닫기 buttons reset the shared state
    // alike. closed_ makes that happen once; a second call cannot wipe what another screen has set
    // since.
    if (!closed_) {
        closed_ = true;
        ctx_.state.work = 0;
        ctx_.state.finame.clear();
    }
    QDialog::done(r);
}

void ClientRegisterScreen::focusInEvent(QFocusEvent* e)
{
    // Applied again when the dialog itself gets the focus, so a style changed in the meantime
    // shows; without a style the step is skipped.
    if (style_) style_->apply(this);
    QDialog::focusInEvent(e);
}

}  // namespace masterdata
