/*
 * Edits the approval boxes of the current report in the row that the approval area holds. Each
 * title, and the count, is handed on as soon as its box is left, so neither button has to save
 * them. gul runs first, because the boxes are filled from the row it makes current. closing_ tells
 * a close that a button started from one that closeEvent refuses.
 */
#include "waybill/screens/ApprovalBoxesDialog.h"

#include "context/AppContext.h"
#include "masterdata/CarNumber.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/Report.h"
#include "platform/tables/DataSession.h"
#include "waybill/ApprovalBoxes.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace waybill {

ApprovalBoxesDialog::ApprovalBoxesDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setWindowTitle(QStringLiteral("결재"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    gul(ctx_);
    tables::Cursor* seo = ctx_.data().area(kApprovalArea);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("결재칸 및 양식번호 수정")));
    auto* form = new QFormLayout;
    outer->addLayout(form);
    // The edits are appended in box order, because titleBox(i) reads entry i - 1. The field's
    // width limits what can be typed, so a title cannot outgrow its field.
    for (int i = 1; i <= kMostApprovalBoxes; ++i) {
        auto* edit = new QLineEdit(masterdata::rightTrimmed(seo->text(QStringLiteral("man%1").arg(i))));
        edit->setMaxLength(seo->structure()[seo->field(QStringLiteral("man%1").arg(i))].width);
        connect(edit, &QLineEdit::editingFinished, this, [this, i, edit] { setApprovalTitle(ctx_, i, edit->text()); });
        titles_.append(edit);
        form->addRow(QStringLiteral("결재<%1 >").arg(i), edit);
    }
    count_ = new QLineEdit(QString::number(seo->integer(u"no1")));
    connect(count_, &QLineEdit::editingFinished, this, &ApprovalBoxesDialog::countLeft);
    form->addRow(QStringLiteral("결재 칸수"), count_);

    auto* buttons = new QHBoxLayout;
    done_ = new QPushButton(QStringLiteral("완 료"));
    cancel_ = new QPushButton(QStringLiteral("취  소"));
    buttons->addWidget(done_);
    buttons->addWidget(cancel_);
    outer->addLayout(buttons);
    // closing_ has to be set before accept(), because Qt may send a close event from there and
    // closeEvent would refuse it.
    connect(done_, &QPushButton::clicked, this, [this] {
        gul(ctx_);
        closing_ = true;
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        closing_ = true;
        reject();
    });
}

void ApprovalBoxesDialog::countLeft()
{
    if (setApprovalCount(ctx_, count_->text())) return;
    // Refused: the box shows the count the row keeps.
    if (tables::Cursor* seo = ctx_.data().area(kApprovalArea)) count_->setText(QString::number(seo->integer(u"no1")));
}

// A right click on a line edit opens that edit's own menu instead, because QLineEdit handles the
// event itself.
void ApprovalBoxesDialog::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    const report::RunModal run = [this](QObject& w, const QString& n) { return ctx_.runModal(w, n); };
    const report::EditResult r =
        report::editLayout(report::Reports(ctx_.folder), QStringLiteral("PRINT\\") + ctx_.state.finame.trimmed(),
                           ctx_.prompter(), run);
    if (!r.ok) ctx_.prompter().tell(windowTitle(), r.error, prompt::Icon::Stop);
}

void ApprovalBoxesDialog::closeEvent(QCloseEvent* event)
{
    if (!closing_) event->ignore();
}

// Escape is swallowed because QDialog would take it as a cancel; other keys keep their QDialog
// meaning.
void ApprovalBoxesDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void openApprovalBoxes(AppContext& ctx)
{
    ApprovalBoxesDialog dialog(ctx);
    ctx.runModal(dialog, QStringLiteral("결재난대화상자"));
}

}  // namespace waybill
