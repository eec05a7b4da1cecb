/*
 * Builds the dialog that copies data for a date range and registers the tools' screens and
 * programs. A button click reads both date boxes at that moment and passes them with the button's
 * kind to copyFromPlant. An event filter on the boxes fills in the end date and makes Enter move
 * the focus. Closing goes through done, which calls closeCopyScreen once per dialog however often
 * it is reached. The registered repairs receive browseCursor as the window they may open.
 */
#include "tools/screens/CopyScreen.h"

#include "context/AppContext.h"
#include "context/RegistryKeys.h"
#include "tools/InsertScripts.h"
#include "tools/Repairs.h"
#include "tools/screens/DevToolScreens.h"
#include "platform/ui/BrowseWindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tools {

namespace {

// Has to agree with the input mask in dateBox, since the boxes' text is both written and parsed
// with it.
const QString kDateFormat = QStringLiteral("yyyy.MM.dd");

QLineEdit* dateBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setInputMask(QStringLiteral("9999.99.99"));
    box->setAlignment(Qt::AlignCenter);
    box->setFixedWidth(110);
    return box;
}

// The mask checks digits only, so a half-filled box or 2024.02.30 gives an invalid QDate. run
// passes that on unchanged; startLeft ignores it.
QDate dateOf(const QLineEdit* box) { return QDate::fromString(box->text(), kDateFormat); }

}  // namespace

CopyScreen::CopyScreen(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setWindowTitle(QStringLiteral("자료읽기"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("불러올 데이터를 선택하세요"), this);
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    heading->setFont(f);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    auto* dates = new QHBoxLayout;
    text1_ = dateBox(this, QStringLiteral("Text1"));
    text2_ = dateBox(this, QStringLiteral("Text2"));
    const QDate today = ctx.clock().today();
    text1_->setText(today.toString(kDateFormat));
    text2_->setText(lastDayOfMonth(today).toString(kDateFormat));
    dates->addStretch();
    dates->addWidget(new QLabel(QStringLiteral("시작일자"), this));
    dates->addWidget(text1_);
    dates->addWidget(new QLabel(QStringLiteral("~"), this));
    dates->addWidget(new QLabel(QStringLiteral("종료일자"), this));
    dates->addWidget(text2_);
    dates->addStretch();
    layout->addLayout(dates);
    text1_->installEventFilter(this);
    text2_->installEventFilter(this);

    auto* grid = new QGridLayout;
    int i = 0;
    for (CopyKind kind : copyKinds()) {
        auto* b = new QPushButton(copyTexts(kind).caption, this);
        b->setMinimumSize(150, 44);
        // Push buttons in a dialog are auto-default, so without this Enter could start a copy.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, kind] { run(kind); });
        buttons_.insert(int(kind), b);
        // Three buttons to a row: the fifth, i = 4, lands in row 1, column 1.
        grid->addWidget(b, i / 3, i % 3);
        ++i;
    }
    layout->addLayout(grid);
}

CopyResult CopyScreen::run(CopyKind kind) { return copyFromPlant(ctx_, kind, dateOf(text1_), dateOf(text2_)); }

void CopyScreen::startLeft()
{
    const QDate start = dateOf(text1_);
    // A start of 2024.02.10 sets the end to 2024.02.29, replacing an end date typed earlier.
    if (start.isValid()) text2_->setText(lastDayOfMonth(start).toString(kDateFormat));
}

bool CopyScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed, so the line edit still handles its own loss of focus. Enter in
    // the start box arrives here too, through focusNextChild.
    if (watched == text1_ && event->type() == QEvent::FocusOut) startLeft();
    if ((watched == text1_ || watched == text2_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on, as in every box of the system.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CopyScreen::done(int result)
{
    if (!closed_) {
        // Set before the call, so that a done reached from within closeCopyScreen does not run it
        // a second time.
        closed_ = true;
        closeCopyScreen(ctx_);
    }
    QDialog::done(result);
}

void openCopyScreen(AppContext& ctx)
{
    CopyScreen screen(ctx);
    ctx.runModal(screen, keys::copyFromPlant);
    // The screen ends here also where the runner returned without closing it.
    screen.done(QDialog::Rejected);
}

void browseCursor(AppContext& ctx, const BrowseRequest& request)
{
    ui::BrowseWindow window(request.cursor, request.title, {request.editable, request.deleteMark}, ctx.ribbonStyle);
    ctx.runModal(window, kBrowseWindowName);
}

void registerToolScreens(ScreenRegistry& registry)
{
    registry.add(keys::copyFromPlant, openCopyScreen);
    registerDevToolScreens(registry);
}

void registerToolPrograms(ProgramRegistry& registry)
{
    registry.add(keys::achk, [](AppContext& ctx, const QStringList&) { return QVariant(achk(ctx, browseCursor)); });
    registry.add(keys::sqlConn, [](AppContext& ctx, const QStringList&) { return QVariant(sql_conn(ctx, browseCursor)); });
    // value(0) gives an empty string when the program is started without arguments.
    registry.add(keys::inpChogi, [](AppContext& ctx, const QStringList& args) {
        inp_chogi(ctx, args.value(0));
        return QVariant();
    });
    registerScriptPrograms(registry);
}

}  // namespace tools
