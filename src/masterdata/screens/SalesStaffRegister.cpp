#include "masterdata/screens/SalesStaffRegister.h"

#include "masterdata/screens/RegisterWidgets.h"

#include "masterdata/CarNumber.h"
#include "masterdata/screens/TextBox.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace masterdata {

namespace {
const char* const kSalesList = "sales_disp";
}

SalesStaffRegister::SalesStaffRegister(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("SALES"));
    setWindowTitle(QStringLiteral("영업담당자관리"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    QFont font(QStringLiteral("새굴림"));
    setFont(font);

    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("영업담당자등록"), this);
    heading->setObjectName(QStringLiteral("heading"));
    root->addWidget(heading);
    grid_ = new QTableWidget(0, 4, this);
    grid_->setObjectName(QStringLiteral("list"));
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("담당자코드"), QStringLiteral("담당자명"), QStringLiteral("사원번호"), QStringLiteral("비고")});
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!filling_ && row >= 0) chooseRow(row);
    });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &SalesStaffRegister::headerClicked);
    grid_->installEventFilter(this);
    root->addWidget(grid_);

    auto* boxes = new QGridLayout;
    code_ = new TextBox(QStringLiteral("담당자코드"), this);
    code_->setByteWidth(3);
    code_->installEventFilter(this);
    name_ = new TextBox(QStringLiteral("담당자명"), this);
    name_->setKoreanInput(true);
    remark_ = new TextBox(QStringLiteral("비고"), this);
    remark_->setKoreanInput(true);
    name_->setByteWidth(20);
    remark_->setByteWidth(60);
    const QList<QPair<QString, TextBox*>> rows{
        {QStringLiteral("담당자코드"), code_}, {QStringLiteral("담당자명"), name_}, {QStringLiteral("비고"), remark_}};
    for (int i = 0; i < rows.size(); ++i) {
        boxes->addWidget(new QLabel(rows[i].first, this), i, 0);
        boxes->addWidget(rows[i].second, i, 1);
    }
    root->addLayout(boxes);
    root->addLayout(registerButtonRow(
        this, [this] { registerStaff(); }, [this] { modifyStaff(); }, [this] { deleteStaff(); }, buttons_));
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(font);
    tellRefusals(this, ctx_.prompter());

    ctx_.state.finame = QStringLiteral("SALES");
    ctx_.state.now_recno = 1;
    reload();
}

QPushButton* SalesStaffRegister::button(const QString& caption) const
{
    for (QPushButton* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

void SalesStaffRegister::reload()
{
    readStaff(ctx_, QString::fromLatin1(kSalesList));
    fill();
}

void SalesStaffRegister::fill()
{
    filling_ = true;
    grid_->setRowCount(0);
    recnos_.clear();
    if (tables::Cursor* c = ctx_.data().area(QString::fromLatin1(kSalesList))) {
        c->scan([&](tables::Cursor& r) {
            const int row = grid_->rowCount();
            grid_->insertRow(row);
            const QStringList cells{rightTrimmed(r.text(u"d15_code")), rightTrimmed(r.text(u"d15_name")),
                                    rightTrimmed(r.text(u"d15_swno")), rightTrimmed(r.text(u"d15_remk"))};
            for (int i = 0; i < cells.size(); ++i) {
                auto* item = new QTableWidgetItem(cells[i]);
                if (i == 0) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                grid_->setItem(row, i, item);
            }
            recnos_ << r.recno();
        });
        c->goTop();
    }
    // The marked row stays where it was.
    const int marked = recnos_.indexOf(ctx_.state.now_recno);
    if (marked >= 0) grid_->setCurrentCell(marked, 0);
    filling_ = false;
    // The boxes show the row the list marks.
    if (marked >= 0) chooseRow(marked);
    if (marked_ >= 0) {
        const int m = marked_;
        marked_ = -1;
        headerClicked(m);
    }
}

void SalesStaffRegister::chooseRow(int row)
{
    tables::Cursor* c = ctx_.data().area(QString::fromLatin1(kSalesList));
    if (!c || row < 0 || row >= recnos_.size()) return;
    c->go(recnos_[row]);
    ctx_.state.now_recno = recnos_[row];
    auto cell = [&](int column) { return grid_->item(row, column) ? grid_->item(row, column)->text() : QString(); };
    code_->setText(cell(0));
    name_->setText(cell(1));
    remark_->setText(cell(3));
}

int SalesStaffRegister::rowOfCode(const QString& code) const
{
    for (int row = 0; row < grid_->rowCount(); ++row)
        if (grid_->item(row, 0)->text().trimmed() == code.trimmed()) return row;
    return -1;
}

void SalesStaffRegister::focusRow(int row)
{
    if (row >= 0) {
        grid_->setCurrentCell(row, 0);
        chooseRow(row);
    }
    grid_->setFocus();
}

void SalesStaffRegister::proposeCode()
{
    const int area = ctx_.data().areaOf(QStringLiteral("sales"));
    if (readStaff(ctx_, QStringLiteral("sales"), area > 0 ? area : 155) != sql::Done) return;
    QString start = QStringLiteral("001");
    if (tables::Cursor* c = ctx_.data().area(QStringLiteral("sales"))) {
        QStringList codes;
        c->scan([&](tables::Cursor& r) { codes << rightTrimmed(r.text(u"d15_code")); });
        c->goTop();
        std::sort(codes.begin(), codes.end());
        if (!codes.isEmpty()) start = codes.last();
    }
    const QString next = nextThreeDigitCode(start);
    if (!next.isEmpty()) code_->setText(next);
}

void SalesStaffRegister::registerStaff()
{
    const QString code = code_->text();
    if (!ctx_.prompter().confirm(QStringLiteral("삭제 확인"),
                                 code + u'[' + name_->text().trimmed() + QStringLiteral("] 를 입력 합니까?")))
        return;
    if (rowOfCode(code) >= 0) {
        ctx_.prompter().tell(QString(), QStringLiteral("기존 데이타가 있읍니다!"), prompt::Icon::Stop);
        return;
    }
    const StoreResult r = insertStaff(ctx_, code, name_->text(), remark_->text());
    if (r == StoreResult::Duplicate) {
        ctx_.prompter().tell(QString(), QStringLiteral("기존 데이타가 있읍니다!"), prompt::Icon::Stop);
        return;
    }
    if (r != StoreResult::Done) {
        ctx_.prompter().tell(QString(), QStringLiteral("입력 실패!"), prompt::Icon::Stop);
        return;
    }
    reload();
    focusRow(rowOfCode(code));
}

void SalesStaffRegister::modifyStaff()
{
    const QString code = code_->text();
    if (code.trimmed().isEmpty()) {
        ctx_.prompter().tell(QString(), QStringLiteral("담당자코드를 입력 하세요!"), prompt::Icon::Stop);
        return;
    }
    if (!ctx_.prompter().confirm(QStringLiteral("삭제 확인"), code + QStringLiteral("를 수정 합니까?"))) return;
    if (updateStaff(ctx_, code, name_->text(), remark_->text()) != StoreResult::Done) {
        ctx_.prompter().tell(QString(), QStringLiteral("입력 실패!"), prompt::Icon::Stop);
        return;
    }
    reload();
    focusRow(rowOfCode(code));
}

void SalesStaffRegister::deleteStaff()
{
    // The row the list shows selected is the one deleted.
    const int row = grid_->currentRow();
    if (row < 0 || row >= recnos_.size()) return;
    const QString code = grid_->item(row, 0)->text().trimmed();
    if (!ctx_.prompter().confirm(QStringLiteral("삭제 확인"), u'[' + code + QStringLiteral("]을 삭제 합니까?"))) return;
    const QString noted = grid_->item(row > 0 ? row - 1 : 0, 0)->text();
    QString stored = grid_->item(row, 0)->text();
    if (tables::Cursor* c = ctx_.data().area(QString::fromLatin1(kSalesList))) {
        c->go(recnos_[row]);
        stored = c->text(u"d15_code");
    }
    const StoreResult r = ::masterdata::deleteStaff(ctx_, stored);
    if (r == StoreResult::Failed) {
        ctx_.prompter().tell(QString(), QStringLiteral("삭제 실패!"), prompt::Icon::Stop);
        return;
    }
    if (r == StoreResult::NothingFound)
        ctx_.prompter().tell(QString(), QStringLiteral("삭제된 자료가 없습니다!"), prompt::Icon::Stop);
    reload();
    focusRow(rowOfCode(noted));
}

void SalesStaffRegister::headerClicked(int column)
{
    markGridColumn(grid_, marked_, false);
    marked_ = column;
    markGridColumn(grid_, marked_, true);
}

bool SalesStaffRegister::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == code_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            proposeCode();
            return true;
        }
    }
    if (watched == grid_ && event->type() == QEvent::FocusIn && grid_->currentRow() >= 0) chooseRow(grid_->currentRow());
    return QDialog::eventFilter(watched, event);
}

void SalesStaffRegister::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) ctx_.state.finame = QStringLiteral("SALES");
    QDialog::changeEvent(event);
}

}  // namespace masterdata
