/*
 * Shows a production unit's settings and mix designs in three editable grids and passes the user's
 * actions on to free functions that work on the tables. Two small grids share the settings area,
 * while the design grid follows the cursor of kDesignAlias, which is reopened whenever the mix set
 * changes. Around such a reopening the model has to be detached and bound again, as gridchk and
 * applySet do. The unit string chooses the columns: "2" has its own lists and anything else takes
 * those of unit 1. openSetUpScreen opens the tables first, then runs the dialog modally and
 * publishes it in ctx.state.super_name.
 */
#include "process/screens/SetUpScreen.h"

#include "context/AppContext.h"
#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/StyledGrid.h"
#include "process/ProductionUnit.h"
#include "process/SetUp.h"
#include "process/Upload.h"
#include "shell/ErrorHandler.h"
#include "shell/screens/FormLook.h"
#include "shell/screens/GuardedApplication.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace process {
namespace {

// One column of the design grid: its heading, the table field behind it and the pattern an edit
// must fit. A hidden column still takes up a place in the list.
struct DesignColumn {
    QString caption;
    QString field;
    EntryPattern pattern;
    bool hidden = false;
};

// Builds the design columns in display order; the constructor derives the grid columns and the
// patterns from this one list, so the two stay aligned. Either unit gets 30 columns, and the
// differing ones sit at the same positions. Captions do not follow field names: for unit 2, F1 is
// filler2 and F2 is filler.
QList<DesignColumn> designColumns(const QString& hogi)
{
    const EntryPattern four = EntryPattern::number(4), three2 = EntryPattern::number(3, 2), any = EntryPattern::anyNumber();
    QList<DesignColumn> c{{"CODE", "code", EntryPattern::text(4)},
                          {"규격", "gugyk", EntryPattern::free()},
                          {"이름", "mname", EntryPattern::free(), true},
                          {"슬럼", "mname", EntryPattern::free(), true},
                          {"G1", "m40", four},
                          {"G2", "m25", four},
                          {"G3", "m19", four}};
    if (hogi == u"2")
        c << DesignColumn{"SAND", "sand1", four} << DesignColumn{"ERA", "era", four} << DesignColumn{"F1", "filler2", three2}
          << DesignColumn{"F2", "filler", three2};
    else
        c << DesignColumn{"G4", "m13", four} << DesignColumn{"G5", "m9", four} << DesignColumn{"RC", "sand", three2}
          << DesignColumn{"F", "filler", three2};
    c << DesignColumn{"D", "dust", three2} << DesignColumn{"AP", "ap3", EntryPattern::number(3, 1)};
    if (hogi == u"2")
        c << DesignColumn{"W1", "water1", any} << DesignColumn{"W2", "water2", any};
    else
        c << DesignColumn{"FA", "fa", any} << DesignColumn{"AD", "ae", any};
    c << DesignColumn{"AE1", "ae1", any, true} << DesignColumn{"AE2", "ae2", any, true} << DesignColumn{"SMA", "vt", any};
    // Each name yields a low and a high column over numbered fields: DRY becomes "DRY(저)" on dry1
    // and "DRY(고)" on dry2.
    for (const char* t : {"DRY", "HOT", "AP", "RDC", "RHB", "RCDT"}) {
        const QString caption = QString::fromLatin1(t), field = caption.toLower();
        c << DesignColumn{caption + QStringLiteral("(저)"), field + u'1', any}
          << DesignColumn{caption + QStringLiteral("(고)"), field + u'2', any};
    }
    return c;
}

// Both lists have 13 entries. The empty pair for unit 2 fills the place that LASA has for unit 1
// and is hidden by settingsModel, which keeps the kan column at the same index for both units.
QList<QPair<QString, QString>> toleranceColumns(const QString& hogi)
{
    if (hogi == u"2")
        return {{"G1", "g40"}, {"G2", "g25"}, {"G3", "g19"}, {"G4", "g13"}, {"G5", "g9"},   {"AP", "ap"},
                {"F1", "fill2"}, {"F2", "fill"}, {"W1", "w1"}, {"S1", "sand"}, {"SMA", "ae"}, {"", ""},
                {"페이지당줄수", "kan"}};
    return {{"G1", "g40"}, {"G2", "g25"}, {"G3", "g19"}, {"G4", "g13"}, {"G5", "g9"},  {"AP", "ap"},
            {"F", "fill"}, {"D", "dust"}, {"AD", "fa"},  {"RC", "sand"}, {"SMA", "ae"}, {"LASA", "vt"},
            {"페이지당줄수", "kan"}};
}

// Both lists have 14 entries, the longest the settings patterns have to cover. A caption can stand
// on another field than in the tolerance list: for unit 1, AD is fa there and eae here.
QList<QPair<QString, QString>> lastDigitColumns(const QString& hogi)
{
    if (hogi == u"2")
        return {{"G1", "eg40"},  {"G2", "eg25"}, {"G3", "eg19"}, {"G4", "eg13"},  {"G5", "eg9"},
                {"AP", "eap"},   {"F1", "efill2"}, {"F2", "efill"}, {"AD", "eae"}, {"RC", "efa"},
                {"W1", "ew1"},   {"S1", "esand"}, {"시작배치번호", "bno"}, {"기본톤수", "batch"}};
    return {{"G1", "eg40"}, {"G2", "eg25"}, {"G3", "eg19"}, {"G4", "eg13"}, {"G5", "eg9"},
            {"AP", "eap"},  {"F", "efill"},  {"D", "edust"}, {"AD", "eae"},  {"RC", "efa"},
            {"SMA", "evt"}, {"S", "esand"},  {"시작배치번호", "bno"}, {"기본톤수", "batch"}};
}

const QString kStopTitle = QStringLiteral("작업중지");

}  // namespace

SetUpScreen::SetUpScreen(AppContext& ctx, const QString& hogi, QWidget* parent) : QDialog(parent), ctx_(ctx), hogi_(hogi)
{
    setObjectName(hogi == u"2" ? QStringLiteral("super2") : QStringLiteral("super"));
    setWindowTitle(setUpCaption(hogi));
    move(ctx.state.vleft, ctx.state.vtop);
    // Takes the object name set above, super or super2, so the name has to be set first.
    ctx.state.form_name = objectName();
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(setUpCaption(hogi));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    title->setFont(big);
    outer->addWidget(title);

    // The settings grids over RAND1: row 1 "상한", row 2 "하한"; each as high as its two rows.
    const auto settingsBox = [&](const QString& label, QTableView*& view, const QList<QPair<QString, QString>>& cols,
                                 const QList<EntryPattern>& patterns, const QString& name) {
        auto* box = new QGroupBox(label);
        auto* l = new QHBoxLayout(box);
        view = new QTableView;
        view->setObjectName(name);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setEditTriggers(QAbstractItemView::AllEditTriggers);
        // The model is bound before anything is measured, because the header's size hint depends
        // on the columns it shows.
        settingsModel(view, cols, patterns);
        const int row = view->verticalHeader()->defaultSectionSize();
        const int head = view->horizontalHeader()->sizeHint().height();
        // The height fits the header, two rows and the frame exactly, since both scroll bars are
        // off. With a header of 24, rows of 30 and a frame of 1 the view is 24 + 60 + 2 = 86 high,
        // and the labels start at 25, level with the first row.
        view->setFixedHeight(head + 2 * row + 2 * view->frameWidth());
        auto* labels = new QVBoxLayout;
        labels->setContentsMargins(0, head + view->frameWidth(), 0, 0);
        labels->setSpacing(0);
        for (const char* t : {"상한", "하한"}) {
            auto* rowLabel = new QLabel(QString::fromUtf8(t));
            rowLabel->setFixedHeight(row);
            labels->addWidget(rowLabel);
        }
        labels->addStretch();
        l->addLayout(labels);
        l->addWidget(view, 1);
        outer->addWidget(box);
    };
    // Fourteen patterns cover the longer settings list; the tolerance grid uses the first 13. A
    // fifteenth column would go unchecked, because guardEdits stops at the end of the shorter
    // list.
    QList<EntryPattern> anyOf14;
    for (int i = 0; i < 14; ++i) anyOf14 << EntryPattern::anyNumber();
    settingsBox(QStringLiteral("오 차  범 위 (%)"), grid1_, toleranceColumns(hogi), anyOf14, QStringLiteral("Grid1"));
    settingsBox(QStringLiteral("끝  자  리  수 (kg)"), grid2_, lastDigitColumns(hogi), anyOf14, QStringLiteral("Grid2"));

    auto* controls = new QHBoxLayout;
    setList_ = new QComboBox;
    setList_->setObjectName(QStringLiteral("mda_Cbo"));
    setList_->addItems(ctx.state.amsx.isEmpty() ? QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}
                                                : ctx.state.amsx);
    setList_->setMaxVisibleItems(9);
    // The list is not editable, so a set number that is not among its items leaves the selection
    // where it was.
    setList_->setCurrentText(ctx.state.mmsx_org);
    setList_->installEventFilter(this);
    // Choosing another set does not apply it directly. Moving the focus to the design grid makes
    // the list lose it, and the event filter then calls applySet. Choosing the current set again
    // changes nothing.
    connect(setList_, &QComboBox::activated, this, [this](int) {
        if (setList_->currentText() != ctx_.state.mmsx_org) grid5_->setFocus();
    });
    controls->addWidget(setList_);
    controls->addWidget(new QLabel(QStringLiteral("번배합")));
    controls->addWidget(new QLabel(QStringLiteral("코드찾기")));
    search_ = new QLineEdit(QStringLiteral("0"));
    search_->setObjectName(QStringLiteral("코드찾기"));
    search_->setValidator(nullptr);
    search_->installEventFilter(this);
    connect(search_, &QLineEdit::editingFinished, this, &SetUpScreen::searchCode);
    controls->addWidget(search_);
    controls->addWidget(new QLabel(QStringLiteral("작업 일자")));
    date_ = new QLineEdit;
    date_->setObjectName(QStringLiteral("작업 일자"));
    date_->setInputMask(QStringLiteral("9999.99.99"));
    date_->setText(ctx.clock().today().toString(QStringLiteral("yyyy.MM.dd")));
    // editingFinished comes from the user pressing Enter or leaving the box, so filling in today's
    // date above does not set the work date by itself.
    connect(date_, &QLineEdit::editingFinished, this, &SetUpScreen::takeWorkDate);
    controls->addWidget(date_);
    controls->addWidget(new QLabel(QStringLiteral("오 늘")));
    auto* today = new QLineEdit(ctx.clock().today().toString(QStringLiteral("yyyy.MM.dd")));
    today->setObjectName(QStringLiteral("오 늘"));
    today->setEnabled(false);
    controls->addWidget(today);
    controls->addWidget(new QLabel(QStringLiteral("인쇄")));
    outer->addLayout(controls);

    auto* heading = new QLabel(QStringLiteral("시 방 배 합  재 료 량"));
    outer->addWidget(heading);
    grid5_ = new QTableView;
    grid5_->setObjectName(QStringLiteral("Grid5"));
    grid5_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid5_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid5_->installEventFilter(this);
    designs_ = new ui::CursorTableModel(this);
    // The delete-mark column comes first, which puts CODE at index 1; the Ctrl+P test in
    // eventFilter relies on that.
    QList<ui::GridColumn> columns{ui::GridColumn::deleteMarkColumn()};
    // A free pattern for the delete-mark column keeps designPatterns_ in step with the columns.
    designPatterns_ << EntryPattern::free();
    for (const DesignColumn& c : designColumns(hogi)) {
        ui::GridColumn g(c.caption, c.field, c.hidden ? 0 : c.field == u"gugyk" ? 150 : 60, {}, true);
        g.hidden = c.hidden;
        columns << g;
        designPatterns_ << c.pattern;
    }
    designs_->setColumns(columns);
    // guardEdits takes the patterns by value, so the list has to be complete by now; later
    // additions to designPatterns_ would not reach the check.
    guardEdits(designs_, grid5_, designPatterns_);
    styleGrid(grid5_, ctx.ribbonStyle);
    ui::bindGrid(grid5_, designs_);
    outer->addWidget(grid5_, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& caption) {
        auto* b = new QPushButton(caption);
        b->setObjectName(caption);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    // The design grid is bound again when the process screen returns, because the area may have
    // been reopened meanwhile and the model needs its present cursor.
    connect(button(QStringLiteral("송장입력")), &QPushButton::clicked, this, [this] {
        ctx_.screens.open(hogi_ == u"2" ? keys::processScreen2 : keys::processScreen1, ctx_);
        bindDesigns();
    });
    connect(button(QStringLiteral("자료읽기")), &QPushButton::clicked, this,
            [this] { ctx_.screens.open(hogi_ == u"2" ? keys::readDay2 : keys::readDay1, ctx_); });
    connect(button(QStringLiteral("배합추가")), &QPushButton::clicked, this, &SetUpScreen::addDesign);
    auto* panel = button(QStringLiteral("배합(판넬)"));
    auto* products = button(QStringLiteral("배합(출하)"));
    panel->setEnabled(false);
    products->setEnabled(false);
    connect(panel, &QPushButton::clicked, this, &SetUpScreen::uploadToPanel);
    connect(products, &QPushButton::clicked, this, &SetUpScreen::uploadToProducts);
    auto* close = button(QStringLiteral("닫기"));
    close->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    connect(close, &QPushButton::clicked, this, &SetUpScreen::closeAsked);
    outer->addLayout(buttons);

    // Binding comes last, when the model has its columns and the grid its model.
    bindDesigns();
    resize(1000, 640);
}

SetUpScreen::~SetUpScreen()
{
    // The design model is a child object destroyed after this body, so it drops its cursor first.
    // A dialog that was not closed still gets the clean-up in done().
    designs_->setCursor(nullptr);
    if (!closed_) done(QDialog::Rejected);
}

// Builds the model for one settings grid over the area::Rand table; the dialog owns it. Captions
// longer than three characters get the wider column: SMA is 56 wide, LASA 90. A pair without a
// field becomes a hidden column instead of being dropped, so the positions of the later columns
// and their patterns hold.
ui::CursorTableModel* SetUpScreen::settingsModel(QTableView* view, const QList<QPair<QString, QString>>& cols,
                                                 const QList<EntryPattern>& patterns)
{
    QList<ui::GridColumn> columns;
    for (const auto& [caption, field] : cols) {
        ui::GridColumn g(caption, field, caption.size() > 3 ? 90 : 56, {}, !field.isEmpty());
        g.hidden = field.isEmpty();
        columns << g;
    }
    auto* model = new ui::CursorTableModel(ctx_.data().area(area::Rand), columns, this);
    guardEdits(model, view, patterns);
    styleGrid(view, ctx_.ribbonStyle);
    ui::bindGrid(view, model);
    return model;
}

// Installs the entry check and the refusal message for one model. The patterns are held by value
// because the check runs long after this call returns. It finds the edited column by its field
// index, tests the record itself and refuses on a mismatch; columns without a pattern are
// accepted.
void SetUpScreen::guardEdits(ui::CursorTableModel* model, QTableView* view, QList<EntryPattern> patterns)
{
    Q_UNUSED(view);
    model->setStore([model, patterns](tables::Cursor& record, int field, const QVariant&) {
        const QList<ui::GridColumn>& cols = model->columns();
        for (int i = 0; i < cols.size() && i < patterns.size(); ++i)
            if (record.fieldIndex(cols[i].field) == field && !fitsPattern(record, field, patterns[i])) return false;
        return true;
    });
    connect(model, &ui::CursorTableModel::editRefused, this, [this, model](const QModelIndex& index, const QString&) {
        ctx_.prompter().tell(kStopTitle,
                             QStringLiteral("%1: 입력 형식에 맞지 않습니다.").arg(model->columns()[index.column()].header),
                             prompt::Icon::Stop);
    });
}

void SetUpScreen::bindDesigns()
{
    // Also the way back after a detach. Deleted designs are kept visible so that the delete-mark
    // column has something to show. If the area is not open, the model is left without a cursor
    // and the grid is empty.
    tables::Cursor* d = ctx_.data().area(kDesignAlias);
    if (d) d->setHideDeleted(false);
    designs_->setCursor(d);
}

void SetUpScreen::gridchk(const QString& set)
{
    // The model must let go before openMixSet reopens the area, or it would go on using a cursor
    // that has been closed.
    designs_->setCursor(nullptr);
    openMixSet(ctx_, set);
    bindDesigns();
}

void SetUpScreen::detachDesigns() { designs_->setCursor(nullptr); }

void SetUpScreen::applySet()
{
    // Detaches and rebinds around the change just as gridchk does, but takes the set from the list
    // and ends with the focus in the design grid.
    designs_->setCursor(nullptr);
    applyMixSet(ctx_, setList_->currentText());
    bindDesigns();
    grid5_->setFocus();
}

void SetUpScreen::searchCode()
{
    // The search moves the table's cursor; followCursor then makes the grid show that row.
    findDesign(ctx_, Decimal::leading(search_->text().trimmed()));
    designs_->followCursor();
}

void SetUpScreen::addDesign()
{
    if (!ctx_.prompter().confirm(QStringLiteral("자료 추가"), QStringLiteral(" 시방배합 자료를 추가하시겠습니까? "))) return;
    grid5_->setFocus();
    // The qualifier is needed: inside the class, the plain name would find this member instead of
    // the free function that adds the row.
    process::addDesign(ctx_);
    designs_->reset();
    if (tables::Cursor* d = ctx_.data().area(kDesignAlias)) d->goBottom();
    designs_->followCursor();
}

void SetUpScreen::takeWorkDate()
{
    // An incomplete or impossible date is ignored without a message, so the previous work date
    // stays in force while the box keeps the typed text.
    const QDate day = QDate::fromString(date_->text(), QStringLiteral("yyyy.MM.dd"));
    if (day.isValid()) setWorkDate(ctx_, day);
}

void SetUpScreen::uploadToPanel() { uploadDesignsToPanel(ctx_); }

void SetUpScreen::uploadToProducts() { uploadDesignsToProducts(ctx_); }

void SetUpScreen::closeAsked()
{
    // A refusal leaves everything as it was. After consent, closeSetUp runs while the dialog is
    // still open, and accept() then leads into done(). Escape and the window's close button reach
    // done() without passing through here.
    if (!ctx_.prompter().confirm(QStringLiteral("종료 확인"), QStringLiteral(" 종료하시겠습니까?"))) return;
    closeSetUp(ctx_);
    accept();
}

void SetUpScreen::done(int result)
{
    // closed_ keeps the release to a single run, since the destructor can come here as well. It
    // also tells the event filter to ignore the focus loss that closing causes.
    if (!closed_) {
        closed_ = true;
        ctx_.state.work = 0;
        ctx_.data().close(area::Rev);
    }
    QDialog::done(result);
}

bool SetUpScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Opening the drop-down also takes the focus from the list, with the popup reason; that must
    // not count as leaving it. After closing, applySet must not run, since it would open a set and
    // bind the grid again.
    if (watched == setList_ && event->type() == QEvent::FocusOut && !closed_ &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        applySet();
    // The old code is selected on entry, so typing replaces it. The event still goes on to the
    // box.
    if (watched == search_ && event->type() == QEvent::FocusIn) search_->selectAll();
    if (watched == grid5_ && event->type() == QEvent::KeyPress) {
        // A table error becomes a message here rather than passing through Qt's event dispatch,
        // and the key is used up in both cases.
        auto* k = static_cast<QKeyEvent*>(event);
        // Ctrl+P in the CODE column: the grid-width aid.
        if (k->key() == Qt::Key_P && (k->modifiers() & Qt::ControlModifier) && grid5_->currentIndex().column() == 1) {
            try {
                shell::grid_width(ctx_, 12, QStringLiteral("5"), this);
            } catch (const tables::Error& e) {
                ctx_.prompter().tell(kStopTitle, e.message(), prompt::Icon::Stop);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void openSetUpScreen(AppContext& ctx, const QString& hogi)
{
    // The application's own guard is preferred. Otherwise a local one is made that quits the
    // application; it is declared outside the if so that it lives until the dialog has closed.
    shell::ErrorGuard* guard = nullptr;
    if (auto* app = qobject_cast<shell::GuardedApplication*>(QCoreApplication::instance())) guard = app->guard();
    std::unique_ptr<shell::ErrorGuard> own;
    if (!guard) {
        own = std::make_unique<shell::ErrorGuard>(ctx.prompter(), [] { QCoreApplication::quit(); });
        guard = own.get();
    }
    // The dialog's constructor reads the areas that openSetUp opens, so a failure has to end here.
    if (!openSetUp(ctx, hogi, *guard)) return;
    SetUpScreen screen(ctx, hogi);
    // The reading screen finds this window through super_name to disable and enable it. The
    // pointer is cleared before the local dialog is destroyed.
    ctx.state.super_name = &screen;
    ctx.runModal(screen, kSetUpInstance);
    ctx.state.super_name = nullptr;
}

void registerSetUpScreens(ScreenRegistry& registry)
{
    // production1 and productionUnit1 both lead to unit 1.
    registry.add(keys::production1, [](AppContext& c) { openSetUpScreen(c, QStringLiteral("1")); });
    registry.add(keys::production2, [](AppContext& c) { openSetUpScreen(c, QStringLiteral("2")); });
    registry.add(keys::productionUnit1, [](AppContext& c) { openSetUpScreen(c, QStringLiteral("1")); });
}

}  // namespace process
