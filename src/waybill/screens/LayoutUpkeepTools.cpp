/*
 * Runs the layout copy and the field rewriting for unit 1 or 2 and shows the outcome in two text
 * boxes. openLayoutTidy() calls prepareTidy() first and opens the window only if that succeeds;
 * the button then runs tidy(), which passes the unit on and shows the listed and the rebuilt
 * lines.
 */
#include "waybill/screens/LayoutUpkeepTools.h"

#include "context/AppContext.h"
#include "context/RegistryKeys.h"
#include "waybill/LayoutUpkeep.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace waybill {

namespace {

// Any unit other than 2 gets the first window's name.
const QString& windowName(int unit) { return unit == 2 ? keys::layoutTidy2 : keys::layoutTidy1; }

}  // namespace

LayoutTidyWindow::LayoutTidyWindow(AppContext& ctx, int unit, QWidget* parent) : QDialog(parent), ctx_(ctx), unit_(unit)
{
    setObjectName(QStringLiteral("layoutTidy%1").arg(unit));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    listed_ = new QPlainTextEdit;
    listed_->setObjectName(QStringLiteral("text1"));
    rebuilt_ = new QPlainTextEdit;
    rebuilt_->setObjectName(QStringLiteral("text2"));
    for (QPlainTextEdit* e : {listed_, rebuilt_}) e->setLineWrapMode(QPlainTextEdit::NoWrap);
    tidy_ = new QPushButton(QStringLiteral("파일정리"));
    tidy_->setObjectName(QStringLiteral("tidy"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(listed_, 1);
    root->addWidget(rebuilt_, 1);
    root->addWidget(tidy_);
    resize(640, 480);
    connect(tidy_, &QPushButton::clicked, this, &LayoutTidyWindow::tidy);
}

void LayoutTidyWindow::tidy()
{
    listed_->clear();
    rebuilt_->clear();
    const TidyResult r = 송장인쇄파일_20정리(ctx_, unit_);
    listed_->setPlainText(r.listed.join(u'\n'));
    rebuilt_->setPlainText(r.rebuilt.join(u'\n'));
    // The texts are filled in first, so whatever a failed run returned can still be read beside
    // its error.
    if (!r.ok) ctx_.prompter().tell(windowName(unit_), r.error, prompt::Icon::Stop);
}

void openLayoutTidy(AppContext& ctx, int unit)
{
    QString error;
    // Runs again at each opening, before the window exists, so a failure leaves nothing to close.
    if (!prepareTidy(ctx, unit, &error)) {
        ctx.prompter().tell(windowName(unit), error, prompt::Icon::Stop);
        return;
    }
    LayoutTidyWindow window(ctx, unit);
    ctx.runModal(window, windowName(unit));
}

void registerLayoutUpkeepScreens(ScreenRegistry& registry)
{
    registry.add(keys::layoutTidy1, [](AppContext& ctx) { openLayoutTidy(ctx, 1); });
    registry.add(keys::layoutTidy2, [](AppContext& ctx) { openLayoutTidy(ctx, 2); });
}

}  // namespace waybill
