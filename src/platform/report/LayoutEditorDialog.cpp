/*
 * Keeps an object list, property fields, the source text and a preview picture in step with one
 * LayoutDocument. An edit goes into the document first, either attribute by attribute from the
 * fields or as the whole source text; after it is accepted the list is refilled and the preview
 * drawn again. The chosen object is remembered as a line number in line_, not as a pointer,
 * because an edit can replace the parsed layout. While updating_ is true, signals from widgets the
 * code itself is filling are ignored. editLayout opens the document, runs the window and reports
 * whether anything was saved.
 */
#include "platform/report/LayoutEditorDialog.h"

#include "platform/report/LayoutEditor.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace report {

namespace {

// Titles the window and also the boxes that report a refused edit or save.
const QString kTitle = QStringLiteral("양식 편집");
// Preview resolution.
constexpr double kDotsPerMm = 3.0;

QString kindWord(ObjectKind k)
{
    switch (k) {
    case ObjectKind::Text: return QStringLiteral("text");
    case ObjectKind::Field: return QStringLiteral("field");
    case ObjectKind::Line: return QStringLiteral("line");
    case ObjectKind::Box: return QStringLiteral("box");
    case ObjectKind::Approvals: return QStringLiteral("approvals");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new kind is left without a word.
    return {};
}

}  // namespace

QString editorName(const QString& layoutName) { return QStringLiteral("DESIGN\\") + layoutName; }

// The document and the prompter are held by reference and the sample by pointer, so all three must
// outlive the window; the lookup values are its own.
LayoutEditorDialog::LayoutEditorDialog(LayoutDocument& document, const QString& name, Prompter& prompter,
                                       tables::Cursor* sample, Lookup values, QWidget* parent)
    : QDialog(parent), document_(document), prompter_(prompter), sample_(sample), values_(std::move(values))
{
    setObjectName(QStringLiteral("layoutEditor"));
    setWindowTitle(QStringLiteral("%1 - %2").arg(kTitle, name));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    objects_ = new QListWidget;
    objects_->setObjectName(QStringLiteral("objects"));

    auto line = [](const char* objectName) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(objectName));
        return e;
    };
    x_ = line("x");
    y_ = line("y");
    w_ = line("w");
    h_ = line("h");
    text_ = line("text");
    format_ = line("format");
    family_ = line("family");
    size_ = line("size");
    bold_ = new QCheckBox(QStringLiteral("굵게"));
    bold_->setObjectName(QStringLiteral("bold"));
    italic_ = new QCheckBox(QStringLiteral("기울임"));
    italic_->setObjectName(QStringLiteral("italic"));
    apply_ = new QPushButton(QStringLiteral("적용"));
    apply_->setObjectName(QStringLiteral("apply"));

    auto* props = new QWidget;
    auto* form = new QFormLayout(props);
    form->addRow(QStringLiteral("X (mm)"), x_);
    form->addRow(QStringLiteral("Y (mm)"), y_);
    form->addRow(QStringLiteral("너비 (mm)"), w_);
    form->addRow(QStringLiteral("높이 (mm)"), h_);
    form->addRow(QStringLiteral("글 / 식"), text_);
    form->addRow(QStringLiteral("형식"), format_);
    form->addRow(QStringLiteral("글꼴"), family_);
    form->addRow(QStringLiteral("크기"), size_);
    auto* flags = new QHBoxLayout;
    flags->addWidget(bold_);
    flags->addWidget(italic_);
    flags->addStretch();
    form->addRow(QString(), flags);
    form->addRow(QString(), apply_);

    source_ = new QPlainTextEdit;
    source_->setObjectName(QStringLiteral("source"));
    // Without wrapping, one row on screen is one line of the file, the same unit that the list
    // rows and line_ count in.
    source_->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* tabs = new QTabWidget;
    tabs->addTab(props, QStringLiteral("속성"));
    tabs->addTab(source_, QStringLiteral("파일 내용"));

    auto* left = new QSplitter(Qt::Vertical);
    left->addWidget(objects_);
    left->addWidget(tabs);

    preview_ = new QLabel;
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setAlignment(Qt::AlignCenter);
    auto* scroll = new QScrollArea;
    scroll->setWidget(preview_);
    // Lets the label grow to the size of the scroll area, so that a picture smaller than the area
    // is centred in it.
    scroll->setWidgetResizable(true);

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(left);
    split->addWidget(scroll);
    split->setStretchFactor(1, 2);

    message_ = new QLabel;
    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    save_ = new QPushButton(QStringLiteral("저장"));
    save_->setObjectName(QStringLiteral("save"));
    close_ = new QPushButton(QStringLiteral("닫기"));
    close_->setObjectName(QStringLiteral("close"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(message_, 1);
    buttons->addWidget(save_);
    buttons->addWidget(close_);

    auto* root = new QVBoxLayout(this);
    root->addWidget(split, 1);
    root->addLayout(buttons);
    resize(1100, 700);

    // The signal also fires while fillList clears and refills the list. Taking line_ from those
    // steps would lose the old choice before fillList has looked for it, hence the updating_
    // check. Row -1 means no choice and has no item to read.
    connect(objects_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (updating_ || row < 0) return;
        line_ = objects_->item(row)->data(Qt::UserRole).toInt();
        fillProperties();
    });
    connect(apply_, &QPushButton::clicked, this, &LayoutEditorDialog::applyProperties);
    connect(source_, &QPlainTextEdit::textChanged, this, &LayoutEditorDialog::sourceEdited);
    connect(save_, &QPushButton::clicked, this, &LayoutEditorDialog::saveDocument);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    // The signals are connected by now, so even this first fill needs the guard. line_ is still 0,
    // which matches no object, and fillList therefore starts on the first one.
    updating_ = true;
    source_->setPlainText(document_.text());
    updating_ = false;
    fillList();
    render();
}

// Null for Bold and Italic, which are check boxes. Loops that use the result without a check, as
// in fillProperties and applyProperties, must leave those two out.
QLineEdit* LayoutEditorDialog::editor(Property p) const
{
    switch (p) {
    case Property::X: return x_;
    case Property::Y: return y_;
    case Property::W: return w_;
    case Property::H: return h_;
    case Property::Text: return text_;
    case Property::Format: return format_;
    case Property::FontFamily: return family_;
    case Property::FontSize: return size_;
    case Property::Bold:
    case Property::Italic: return nullptr;
    }
    return nullptr;
}

// Relies on the list's signal: setCurrentRow runs the handler that sets line_ and fills the
// fields. A line that holds no object leaves the choice as it was.
void LayoutEditorDialog::selectLine(int line)
{
    for (int i = 0; i < objects_->count(); ++i)
        if (objects_->item(i)->data(Qt::UserRole).toInt() == line) {
            objects_->setCurrentRow(i);
            return;
        }
}

void LayoutEditorDialog::fillList()
{
    updating_ = true;
    objects_->clear();
    int current = -1;
    if (const auto& layout = document_.layout()) {
        for (const Band& b : layout->bands)
            for (const Object& o : b.objects) {
                QString what;
                if (o.kind == ObjectKind::Text) what = o.caption;
                else if (o.kind == ObjectKind::Field) what = document_.attribute(o.line, QStringLiteral("expr"));
                // The last two values go in with one arg call, so a caption that itself contains
                // "%3" is shown as typed instead of being taken for a placeholder.
                auto* item = new QListWidgetItem(QStringLiteral("%1행  %2  %3").arg(o.line).arg(kindWord(o.kind), what));
                item->setData(Qt::UserRole, o.line);
                objects_->addItem(item);
                if (o.line == line_) current = objects_->count() - 1;
            }
    }
    if (current < 0 && objects_->count() > 0) current = 0;
    // Still under updating_, so the row handler stays quiet and the fields are filled just once,
    // by the call at the end. A row of -1 clears the choice.
    objects_->setCurrentRow(current);
    line_ = current < 0 ? 0 : objects_->item(current)->data(Qt::UserRole).toInt();
    updating_ = false;
    fillProperties();
}

// Shows the object on line_, or empty, disabled fields when there is none. The loop enables every
// field for any object; the lines after it then narrow that by kind, so they must come later. A
// line or box keeps only position and size, and a format belongs to fields alone.
void LayoutEditorDialog::fillProperties()
{
    const Object* o = document_.objectAt(line_);
    for (Property p : {Property::X, Property::Y, Property::W, Property::H, Property::Text, Property::Format,
                       Property::FontFamily, Property::FontSize}) {
        QLineEdit* e = editor(p);
        e->setText(o ? document_.value(line_, p) : QString());
        e->setEnabled(o != nullptr);
    }
    const bool hasText = o && (o->kind == ObjectKind::Text || o->kind == ObjectKind::Field);
    text_->setEnabled(hasText);
    format_->setEnabled(o && o->kind == ObjectKind::Field);
    family_->setEnabled(hasText);
    size_->setEnabled(hasText);
    bold_->setEnabled(hasText);
    italic_->setEnabled(hasText);
    bold_->setChecked(o && o->font.bold);
    italic_->setChecked(o && o->font.italic);
    apply_->setEnabled(o != nullptr);
}

// Writes the changed fields into the document one at a time. Each step is checked by itself, so
// the layout has to parse after every single change, not just after the last.
void LayoutEditorDialog::applyProperties()
{
    const Object* o = document_.objectAt(line_);
    if (!o) return;
    // Kept for the way back: when the third change is refused, the first two are already in the
    // text.
    const QString before = document_.text();
    QString error;
    bool ok = true;
    // Skips a value equal to the current one, which leaves attributes the operator did not touch
    // as they are written in the file. After the first refusal the remaining changes are skipped,
    // so error keeps the message of that refusal.
    auto change = [&](Property p, const QString& wanted) {
        if (!ok || document_.value(line_, p) == wanted) return;
        ok = document_.setValue(line_, p, wanted, &error);
    };
    for (Property p : {Property::X, Property::Y, Property::W, Property::H})
        change(p, editor(p)->text().trimmed());
    // Asks the widgets, not the object: fillProperties set their state by kind, and the object
    // pointer may no longer be valid once setValue has changed the text. Text and format are
    // passed untrimmed, since spaces can be part of them.
    if (text_->isEnabled()) {
        change(Property::Text, text_->text());
        if (format_->isEnabled()) change(Property::Format, format_->text());
        change(Property::FontFamily, family_->text().trimmed());
        change(Property::FontSize, size_->text().trimmed());
        change(Property::Bold, bold_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        change(Property::Italic, italic_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (!ok) {
        // All of the object's changes or none.
        document_.setText(before);
        prompter_.tell(kTitle, error, prompt::Icon::Stop);
        // Puts the document's values back over the refused entries. The source view needs nothing,
        // as it is refreshed only after success.
        fillProperties();
        return;
    }
    showText();
    fillList();
    render();
}

// Runs on every keystroke, so text that does not parse is normal here. The list and the last
// picture then stay on screen and only the message changes, but page() turns empty. Applying
// fields does nothing in that state, because objectAt gives null.
void LayoutEditorDialog::sourceEdited()
{
    if (updating_) return;
    if (document_.setText(source_->toPlainText())) {
        fillList();
        render();
    } else {
        page_.reset();
        message_->setText(document_.error().text());
    }
}

void LayoutEditorDialog::saveDocument()
{
    QString error;
    if (!document_.save(&error)) {
        prompter_.tell(kTitle, error, prompt::Icon::Stop);
        return;
    }
    // Stays true once set, even if a later save is refused.
    saved_ = true;
    message_->setText(QStringLiteral("저장했습니다: %1").arg(QDir::toNativeSeparators(document_.path())));
}

// Setting the text emits textChanged at once; without the guard, sourceEdited would parse the same
// text again and refill the list and preview a second time.
void LayoutEditorDialog::showText()
{
    updating_ = true;
    source_->setPlainText(document_.text());
    updating_ = false;
}

// Draws the preview from the current layout. renders_ counts attempts, failed ones included, and
// page_ is set only when compose succeeds. Each failure clears the picture and leaves its reason
// in the message label.
void LayoutEditorDialog::render()
{
    ++renders_;
    page_.reset();
    const auto& layout = document_.layout();
    if (!layout) {
        preview_->clear();
        message_->setText(document_.error().text());
        return;
    }
    // Declared outside the if so that the sample record lives until compose has read it.
    std::unique_ptr<tables::MemoryCursor> built;
    tables::Cursor* record = sample_;
    if (!record) {
        built = sampleRecord(*layout, values_);
        record = built.get();
    }
    QString error;
    page_ = compose(*layout, *record, values_, &error);
    if (!page_) {
        preview_->clear();
        message_->setText(error);
        return;
    }
    // The picture covers the whole paper, margins included, because item positions count from the
    // paper's corner. A4 upright, 210 x 297 mm, becomes 630 x 891 pixels at 3 dots per mm.
    const QSizeF mm = page_->pageLayout.fullRect(QPageLayout::Millimeter).size();
    QImage image(qRound(mm.width() * kDotsPerMm), qRound(mm.height() * kDotsPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, *page_, kDotsPerMm);
    painter.end();
    preview_->setPixmap(QPixmap::fromImage(image));
    // A good drawing removes an earlier error, and also the note of the last save.
    message_->clear();
}

// A bad name, a missing runner or a file that cannot be read returns with ok false before any
// window exists. Refusals after that are shown inside the editor and do not change ok.
EditResult editLayout(const Reports& reports, const QString& name, Prompter& prompter, const RunModal& run,
                      const EditRequest& request)
{
    EditResult result;
    if (!checkLayoutName(name, &result.error)) return result;
    if (!run) {
        result.error = QStringLiteral("양식 편집기를 열 수 없습니다: %1").arg(name);
        return result;
    }
    LayoutDocument document;
    // Reading and saving can use different files: the text comes from where find locates the
    // layout, while saves go to the station's file.
    if (!document.open(reports.stationFile(name), reports.find(name), &result.error)) return result;
    // Declared after the document it refers to, so it is destroyed first. run has to return only
    // when the window has closed, since saved() is read straight after it.
    LayoutEditorDialog dialog(document, name, prompter, request.sample, request.values);
    run(dialog, editorName(name));
    result.ok = true;
    result.saved = dialog.saved();
    return result;
}

}  // namespace report
