/*
 * Shows six texts of the plant settings record and writes each one back when its box loses focus,
 * without a separate save step. The object name of a box is also its field name, which ties
 * loading, the event filter and storing together. Both directions reach the record through
 * plantSettings, which opens the table if its work area is still empty.
 */
#include "shipment/screens/DisplayTextsPage.h"

#include "masterdata/screens/TextBox.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace shipment {
namespace {

constexpr int kPlantSettingsArea = 9;

// An area that is already open is used as it stands, wherever its cursor is, so the callers go to
// the first record themselves.
tables::Cursor& plantSettings(AppContext& ctx)
{
    if (tables::Cursor* c = ctx.data().area(kPlantSettingsArea)) return *c;
    return ctx.data().openTable(kPlantSettingsArea, QStringLiteral("hoching"),
                                ctx.folder.resolve(u"MADBF\\HOCHING.DBF"), tables::OpenMode::Shared);
}

}  // namespace

DisplayTextsPage::DisplayTextsPage(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("표시사항"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    auto* group = new QGroupBox(QStringLiteral("재생 아스콘 표시사항"), this);
    auto* recycled = new QFormLayout(group);
    auto add = [&](QFormLayout* form, const char* caption, const char* field) {
        auto* b = new masterdata::TextBox(QString::fromUtf8(field), this);
        b->setObjectName(QString::fromUtf8(field));
        b->setKoreanInput(true);
        b->installEventFilter(this);
        boxes_.insert(QString::fromUtf8(field), b);
        form->addRow(QString::fromUtf8(caption), b);
    };
    add(top, "출 하 자", "출하자");
    add(top, "비    고", "비고1");
    add(recycled, "구재혼합물:", "MixOld");
    add(recycled, "신재혼합물:", "MixNew");
    add(recycled, "재생골재사용량:", "RecycleQty");
    add(recycled, "재활용혼합물:", "MixRecycle");
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addStretch();
    // Comes last, because it fills just the boxes already in boxes_.
    load();
}

void DisplayTextsPage::load()
{
    tables::Cursor& h = plantSettings(ctx_);
    h.goTop();
    for (auto it = boxes_.begin(); it != boxes_.end(); ++it)
        it.value()->setText(h.eof() ? QString() : h.text(it.key()).trimmed());
}

void DisplayTextsPage::store(const QString& field, const QString& text)
{
    tables::Cursor& h = plantSettings(ctx_);
    h.goTop();
    // An empty table gets its record with the first box that is left; later boxes fill the same
    // record.
    if (h.eof()) h.appendBlank();
    h.replace(field, text);
}

bool DisplayTextsPage::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed and then passed on, so the box still handles its own loss of
    // focus. The text is written even if it did not change.
    if (event->type() == QEvent::FocusOut)
        if (auto* b = qobject_cast<QLineEdit*>(watched)) store(b->objectName(), b->text());
    return QWidget::eventFilter(watched, event);
}

}  // namespace shipment
