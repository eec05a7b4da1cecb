#pragma once
// Every message box, question, pick list and choice goes through a Prompter, so
// that screens run the same under a real desktop and under a test script.
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace prompt {

// Numbering follows the classic message-box codes that callers test.
enum class Buttons { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class Icon { None = 0, Stop = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class Answer { TimedOut = -1, Closed = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Box {
    QString title;
    QString text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int timeoutMs = 0;  // 0: no time-out; otherwise the box closes and answers TimedOut
    bool defaultNo = false;  // Return answers No (a question that changes data)
};

struct PickList {
    QString title;
    QStringList headers;
    QList<QStringList> rows;
    int current = 0;  // row highlighted at the start
    QRect place{};    // where the window opens, in desktop pixels; empty: the prompter's choice
};

struct Choice {
    QString title;
    QString text;
    QStringList options;
    int current = 0;
};

// A file-open or file-save dialog.
struct FileDialog {
    QString title;
    QString folder;       // where it starts (empty: the current folder)
    QString extension;    // "DBF", "FRX" ...; empty: any file
    QString defaultName;  // the name box's text at the start
    QString nameLabel = QStringLiteral("화일이름(N)");
    QString acceptLabel = QStringLiteral("확인");
};

}  // namespace prompt

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual prompt::Answer ask(const prompt::Box& box) = 0;
    // Index of the chosen row, or -1 when nothing was chosen.
    virtual int pick(const prompt::PickList& list) = 0;
    // Index of the chosen option, or -1.
    virtual int choose(const prompt::Choice& choice) = 0;

    // The chosen file's full path, or empty when cancelled.
    virtual QString openFile(const prompt::FileDialog&) { return {}; }
    virtual QString saveFile(const prompt::FileDialog&) { return {}; }

    // An OK box.
    void tell(const QString& title, const QString& text, prompt::Icon icon = prompt::Icon::None)
    {
        ask({title, text, prompt::Buttons::Ok, icon, 0});
    }
    // A Yes/No question that goes on only on Yes.
    bool confirm(const QString& title, const QString& text, prompt::Icon icon = prompt::Icon::Question,
                 int timeoutMs = 0)
    {
        return ask({title, text, prompt::Buttons::YesNo, icon, timeoutMs}) == prompt::Answer::Yes;
    }
};

// Answers from a script and records what was shown. Used by tests. A notice (a box
// with only OK) needs no script; a question, a pick or a choice that nothing
// scripted answers "nothing" (Closed, -1) and calls the failure hook.
class ScriptedPrompter : public Prompter {
public:
    // Called with a description of each unscripted question, pick or choice.
    using Failure = std::function<void(const QString& what)>;
    // The hook every prompter made afterwards starts with; test programs set it to
    // fail the running test.
    static void setDefaultFailure(Failure f);
    ScriptedPrompter();
    void setFailure(Failure f) { failure_ = std::move(f); }

    struct Shown {
        QString kind;  // "box", "pick" or "choice"
        QString title;
        QString text;
        prompt::Buttons buttons = prompt::Buttons::Ok;
        prompt::Icon icon = prompt::Icon::None;
        int timeoutMs = 0;
        QStringList options;  // pick rows (joined by '|') or choice options
        QRect place{};        // a pick list's window
        bool defaultNo = false;  // a question answered No by Return
    };

    // Queue an answer for the next box (an Answer) or list (an index).
    ScriptedPrompter& answer(prompt::Answer a) { script_.push_back(int(a)); return *this; }
    ScriptedPrompter& answer(int index) { script_.push_back(index); return *this; }
    ScriptedPrompter& yes() { return answer(prompt::Answer::Yes); }
    ScriptedPrompter& no() { return answer(prompt::Answer::No); }
    // Queue the path the next file dialog gives (empty: cancelled).
    ScriptedPrompter& file(const QString& path) { files_.push_back(path); return *this; }
    QString openFile(const prompt::FileDialog& dialog) override;
    QString saveFile(const prompt::FileDialog& dialog) override;
    // The file dialogs shown, in order (kind "open" or "save" in Shown::kind; the
    // dialog itself here).
    const QList<prompt::FileDialog>& fileDialogs() const { return fileDialogs_; }

    prompt::Answer ask(const prompt::Box& box) override;
    int pick(const prompt::PickList& list) override;
    int choose(const prompt::Choice& choice) override;

    const QList<Shown>& shown() const { return shown_; }
    const Shown& last() const { return shown_.back(); }
    QStringList texts() const;
    int pending() const { return int(script_.size()); }
    // Questions, picks and choices that found no scripted answer.
    int unscripted() const { return unscripted_; }
    void clear() { shown_.clear(); script_.clear(); files_.clear(); fileDialogs_.clear(); unscripted_ = 0; }

private:
    void fail(const QString& what);
    QString fileAnswer(const QString& kind, const prompt::FileDialog& dialog);

    std::deque<QString> files_;
    QList<prompt::FileDialog> fileDialogs_;

    Failure failure_;
    std::deque<int> script_;
    QList<Shown> shown_;
    int unscripted_ = 0;
};
