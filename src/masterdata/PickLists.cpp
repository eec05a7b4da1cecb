#include "masterdata/PickLists.h"

#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "platform/ui/RibbonStyle.h"
#include "platform/ui/StyledGrid.h"
#include "platform/ui/TitleBar.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace masterdata {

namespace {

const QString kCaption = QStringLiteral("거래처/현장조회");

QList<PickListSpec> buildSpecs()
{
    auto col = [](const char* h, const char* f, int w, bool t = false) {
        return PickColumn{QString::fromUtf8(h), QString::fromUtf8(f), w, t};
    };
    return {
        {"browse1", "im_ger", kCaption, {col("코드", "d11_code", 55), col("거래처명", "d11_cname", 250), col("담 당 자", "D15_NAME", 150)}},
        {"browse2", "im_hyun", kCaption,
         {col("코드", "D16_CODE", 50), col("현장명 ", "D16_CNAME", 150), col("전화번호", "D16_tele", 100),
          col("특기사항", "D16_addr", 150), col("담 당 자", "D16_15NAME", 80), col("거 리", "D16_kiro", 60)}},
        {"browse3", "bhap_Search1", kCaption,
         {col("코드", "d14_code", 50), col("규격명 ", "D14_name", 180, true), col("입도", "MISIZE", 80, true),
          col("역청재료", "MIMATE", 150, true), col("채움재", "HONHWA", 120, true)}},
        {"browse4", "t_mdesign", kCaption, {col("코드", "CODE", 60), col("규격명 ", "gugyk", 180), col("이름 ", "MNAME", 180)}},
        {"browse5", "ger_Search", kCaption, {col("코드", "d11_code", 55), col("거래처명", "d11_cname", 250)}},
        {"browse6", "hyun_Search", kCaption, {col("코드", "d16_code", 50), col("현장명", "d16_cname", 250)}},
        {"browse7", "im_car2", kCaption,
         {col("코드", "CNO", 50), col("기사명", "NAME", 90), col("공차 ", "BINCAR", 60), col("차량번호", "REM", 110),
          col("연락처", "CELLPHONE", 110), col("적재량", "belong", 60)}},
        {"browse8", "c_차량", QStringLiteral("차량조회"), {col("코드", "CNO", 50), col("기사명", "NAME", 120)}},
    };
}

PickListRunner& runner()
{
    static PickListRunner r;
    return r;
}

QString cellText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy.MM.dd"));
    return v.toString();
}

}  // namespace

const PickListSpec* pickListSpec(const QString& name)
{
    static const QList<PickListSpec> specs = buildSpecs();
    for (const PickListSpec& s : specs)
        if (s.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

QPoint pickListPlace(const QWidget* host)
{
    const QWidget* w = host ? host->window() : nullptr;
    return (w ? w->geometry().topLeft() : QPoint()) + QPoint(850, 280);
}

QPoint pickListFocusPlace(const QWidget* host)
{
    const QWidget* w = host ? host->window() : nullptr;
    return (w ? w->geometry().topLeft() : QPoint()) + QPoint(170, 220);
}

PickListDialog::PickListDialog(tables::Cursor& cursor, const PickListSpec& spec, RibbonStyle* style, QWidget* host)
    : QDialog(host ? host->window() : nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog),
      cursor_(cursor), spec_(spec), style_(style), host_(host)
{
    setObjectName(spec.name);
    setModal(true);
    setWindowTitle(spec.caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    title_ = new TitleBar(style, this, TitleBar::Controls(TitleBar::Maximize | TitleBar::Close));
    title_->setCaption(spec.caption);
    title_->setIcon(QIcon(QStringLiteral(":/images/cubes16.png")));
    title_->setMaximizeToggles(false);
    layout->addWidget(title_);
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("grid"));
    styleGrid(grid_, style, 20);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setSectionsClickable(false);
    layout->addWidget(grid_);
    if (style) style->apply(this);

    fill();
    int width = 4;
    for (const PickColumn& c : spec_.columns) width += c.width;
    resize(qMax(width + 24, 200), 420);
    move(pickListPlace(host));

    connect(title_, &TitleBar::closeRequested, this, &PickListDialog::choose);
    connect(title_, &TitleBar::maximizeRequested, this, &PickListDialog::toggleMaximized);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        followRow(row);
        choose();
    });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { followRow(row); });
    grid_->installEventFilter(this);
    grid_->setFocus();
}

void PickListDialog::fill()
{
    const int saved = cursor_.recno();
    const bool wasEof = cursor_.eof();
    QList<int> fields;
    for (const PickColumn& c : spec_.columns) fields.append(cursor_.fieldIndex(c.field));
    grid_->setColumnCount(int(spec_.columns.size()));
    QStringList headers;
    for (const PickColumn& c : spec_.columns) headers << c.header;
    grid_->setHorizontalHeaderLabels(headers);
    for (int i = 0; i < spec_.columns.size(); ++i) grid_->setColumnWidth(i, spec_.columns[i].width);

    recnos_.clear();
    QList<QStringList> rows;
    cursor_.scan([&](tables::Cursor& c) {
        recnos_.push_back(c.recno());
        QStringList cells;
        for (int i = 0; i < fields.size(); ++i) {
            QString t = fields[i] >= 0 ? cellText(c.value(fields[i])) : QString();
            if (spec_.columns[i].trimmed) t = t.trimmed();
            cells << t;
        }
        rows.append(cells);
    });
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) grid_->setItem(r, c, new QTableWidgetItem(rows[r][c]));

    if (wasEof) {
        cursor_.go(cursor_.recordCount() + 1);
        return;
    }
    cursor_.go(saved);
    for (int r = 0; r < int(recnos_.size()); ++r)
        if (recnos_[r] == saved) {
            grid_->setCurrentCell(r, 0);
            break;
        }
}

int PickListDialog::recnoOfRow(int row) const
{
    return row >= 0 && row < int(recnos_.size()) ? recnos_[row] : 0;
}

void PickListDialog::followRow(int row)
{
    if (const int r = recnoOfRow(row)) cursor_.go(r);
}

void PickListDialog::choose()
{
    if (grid_->currentRow() >= 0) followRow(grid_->currentRow());
    chosen_ = true;
    done(QDialog::Accepted);
}

void PickListDialog::reject() {}

void PickListDialog::toggleMaximized()
{
    if (!maximized_) {
        normalGeometry_ = geometry();
        const QWidget* w = host_ ? host_->window() : nullptr;
        if (w) setGeometry(w->geometry());
        maximized_ = true;
    } else {
        setGeometry(normalGeometry_);
        maximized_ = false;
    }
}

bool PickListDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter acts on a cell; an empty list has none.
            if (grid_->currentRow() >= 0) choose();
            return true;
        }
        if (key->key() == Qt::Key_Escape) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PickListDialog::focusInEvent(QFocusEvent* event)
{
    if (style_) style_->apply(this);
    move(pickListFocusPlace(host_));
    QDialog::focusInEvent(event);
}

void PickListDialog::closeEvent(QCloseEvent* event)
{
    // Closing the window any way is a choice of the highlighted row.
    event->accept();
    if (!chosen_) choose();
}

void setPickListRunner(PickListRunner r) { runner() = std::move(r); }
void resetPickListRunner() { runner() = {}; }

void fillMixDesigns(AppContext& ctx, const QString& set)
{
    const QString path = ctx.folder.resolve(QStringLiteral("MDBF\\ascon") + set.trimmed());
    ctx.data().openTable(0, QStringLiteral("t_mdesign"), path);
    ctx.data().select(QStringLiteral("t_mdesign"));
    ctx.data().current()->goTop();
}

bool openPickList(AppContext& ctx, const QString& name, QWidget* host, RibbonStyle* style)
{
    const PickListSpec* spec = pickListSpec(name);
    if (!spec) return false;
    try {
        if (spec->name == u"browse4") fillMixDesigns(ctx, ctx.state.msx1);
    } catch (const tables::Error& e) {
        ctx.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
        return false;
    }
    tables::Cursor* cursor = ctx.data().area(spec->alias);
    if (!cursor) {
        ctx.prompter().tell(QString(), QStringLiteral("%1 자료가 열려 있지 않습니다.").arg(spec->alias), prompt::Icon::Stop);
        return false;
    }
    PickListDialog dialog(*cursor, *spec, style, host);
    if (runner())
        runner()(dialog);
    else
        dialog.exec();
    return true;
}

}  // namespace masterdata
