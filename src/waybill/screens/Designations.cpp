/*
 * Edits two sets of texts held in the first record of the hoching area, one line box per field.
 * The constructor goes to the top record and fills the boxes, write() puts a box back into its
 * field when its editing ends, and finish() writes them once more before the form closes. The
 * recycled-mix kind also copies its four fields into ctx_.state there. closing_ is the gate: until
 * finish() sets it, closeEvent() and done() refuse to close the form.
 */
#include "waybill/screens/Designations.h"

#include "context/AppContext.h"
#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace waybill {
namespace {

// field is both the column name in hoching and the object name of its box, so finish() can find
// the column again from the box.
struct Item {
    const char* field;
    const char* caption;
};
constexpr Item kMaterials[] = {{"시멘c", "시멘트 회사명"}, {"골재c", "굵은골재 산지"}, {"잔골c", "잔골재 산 지"},
                               {"혼화c", "혼화제 회사명"}, {"기타", "기        타"}};
constexpr Item kRecycled[] = {{"MixOld", "구재혼합물:"}, {"MixNew", "신재혼합물:"}, {"MixRecycle", "재활용혼합물:"},
                              {"RecycleQty", "재생골재사용량:"}};

// Callers test the result for null, so the form still opens, with empty boxes, when there is no
// such area.
tables::Cursor* plant(AppContext& ctx) { return ctx.data().area(QStringLiteral("hoching")); }

}  // namespace

DesignationForm::DesignationForm(AppContext& ctx, Kind kind, QWidget* parent) : QDialog(parent), ctx_(ctx), kind_(kind)
{
    const bool materials = kind == Kind::Materials;
    setWindowTitle(materials ? QStringLiteral("송장관리") : QStringLiteral("재생 아스콘 표시사항"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(materials ? QStringLiteral("지정사항 입력") : QStringLiteral("재생 아스콘 표시사항")));
    auto* form = new QFormLayout;
    outer->addLayout(form);

    tables::Cursor* h = plant(ctx_);
    try {
        if (h) h->goTop();
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(windowTitle(), e.message(), prompt::Icon::Stop);
    }
    auto add = [&](const Item& item) {
        const QString field = QString::fromUtf8(item.field);
        auto* edit = new QLineEdit;
        edit->setObjectName(field);
        // An empty table or a missing field leaves the box blank and without a length limit
        // instead of failing the form.
        if (h && !h->eof() && h->fieldIndex(field) >= 0) {
            edit->setText(h->trimmed(field));
            edit->setMaxLength(h->structure()[h->fieldIndex(field)].width);
        }
        // field is captured by value because the connection outlives this call of add.
        connect(edit, &QLineEdit::editingFinished, this, [this, field] { write(field); });
        // The key is lower-cased to match box(), while the object name keeps the spelling of the
        // field.
        boxes_.insert(field.toLower(), edit);
        form->addRow(QString::fromUtf8(item.caption), edit);
    };
    if (materials)
        for (const Item& i : kMaterials) add(i);
    else
        for (const Item& i : kRecycled) add(i);

    close_ = new QToolButton;
    close_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    close_->setToolTip(QStringLiteral("임의 발행 종료"));
    outer->addWidget(close_, 0, Qt::AlignRight);
    connect(close_, &QToolButton::clicked, this, &DesignationForm::finish);
}

void DesignationForm::write(const QString& field)
{
    tables::Cursor* h = plant(ctx_);
    // The cursor is not moved here: the text goes to the current record, which the constructor set
    // with goTop().
    if (!h || h->eof()) return;
    try {
        h->replace(field, box(field)->text());
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(windowTitle(), e.message(), prompt::Icon::Stop);
    }
}

void DesignationForm::finish()
{
    // One save path for every close: a box still being typed in is written first, so
    // the values the layouts print are the ones just typed.
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) write(it.value()->objectName());
    // The boxes are written before this copy, so the state receives the trimmed field values as
    // stored, not the raw box texts. An error here is shown and the form still closes.
    if (kind_ == Kind::RecycledMix) {
        if (tables::Cursor* h = plant(ctx_)) {
            try {
                h->goTop();
                ProgramState& s = ctx_.state;
                s.smixold = h->trimmed(u"MixOld");
                s.smixnew = h->trimmed(u"MixNew");
                s.smixrecycle = h->trimmed(u"MixRecycle");
                s.srecycleqty = h->trimmed(u"RecycleQty");
            } catch (const tables::Error& e) {
                ctx_.prompter().tell(windowTitle(), e.message(), prompt::Icon::Stop);
            }
        }
    }
    // Must come before accept(), which ends in done(): done() returns at once while closing_ is
    // false.
    closing_ = true;
    accept();
}

void DesignationForm::closeEvent(QCloseEvent* event)
{
    if (!closing_) event->ignore();
}

void DesignationForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc is the close button on the recycled-mix form and does nothing on the other.
        if (kind_ == Kind::RecycledMix) finish();
        // Returning here keeps Esc from QDialog, whose own handling would call reject().
        return;
    }
    QDialog::keyPressEvent(event);
}

void DesignationForm::done(int result)
{
    if (!closing_) return;
    // Closing the recycled-mix form ends both issue modes; the materials form leaves the two flags
    // alone.
    if (kind_ == Kind::RecycledMix) {
        ctx_.state.임의발행 = 0;
        ctx_.state.수정발행 = 0;
    }
    QDialog::done(result);
}

void openDesignations(AppContext& ctx)
{
    DesignationForm form(ctx, DesignationForm::Kind::Materials);
    ctx.runModal(form, QStringLiteral("지정"));
}

void openRecycledMixItems(AppContext& ctx)
{
    DesignationForm form(ctx, DesignationForm::Kind::RecycledMix);
    // Null when form_chk holds no widget; the form then opens with nothing disabled.
    QWidget* caller = qobject_cast<QWidget*>(ctx.state.form_chk.data());
    if (caller) caller->setEnabled(false);
    ctx.state.lsong_name = &form;
    ctx.runModal(form, QStringLiteral("lsong_name"));
    if (caller) caller->setEnabled(true);
}

void registerDesignationScreens(ScreenRegistry& registry)
{
    registry.add(keys::designations, openDesignations);
    registry.add(keys::printItems, openRecycledMixItems);
}

}  // namespace waybill
