/*
 * Stands in for a user by recording each prompt in shown_ and then answering from the front of a
 * queue. Boxes, pick lists and choices share one queue of integers, so answers must be queued in
 * the order the prompts appear; file dialogs use a separate queue of paths. With the queue empty,
 * an OK-only box answers Ok, while other prompts go through fail() and return a nothing-chosen
 * result.
 */
#include "common/Prompter.h"

using namespace prompt;

namespace {
// Built on first use, so the hook can be set even during another file's static initialisation.
ScriptedPrompter::Failure& defaultFailure()
{
    static ScriptedPrompter::Failure f;
    return f;
}
}  // namespace

void ScriptedPrompter::setDefaultFailure(Failure f) { defaultFailure() = std::move(f); }

// Copies the default hook, so a later setDefaultFailure leaves this prompter unchanged.
ScriptedPrompter::ScriptedPrompter() : failure_(defaultFailure()) {}

void ScriptedPrompter::fail(const QString& what)
{
    ++unscripted_;
    if (failure_) failure_(what);
}

Answer ScriptedPrompter::ask(const Box& box)
{
    shown_.append({QStringLiteral("box"), box.title, box.text, box.buttons, box.icon, box.timeoutMs, {}, {}, box.defaultNo});
    // A queued answer goes to an OK-only box too: with just Yes queued, a notice uses it up and
    // the question after it is unscripted.
    if (script_.empty()) {
        if (box.buttons == Buttons::Ok) return Answer::Ok;
        fail(QStringLiteral("unscripted question: %1 / %2").arg(box.title, box.text));
        return Answer::Closed;
    }
    int a = script_.front();
    script_.pop_front();
    return Answer(a);
}

int ScriptedPrompter::pick(const PickList& list)
{
    Shown s{QStringLiteral("pick"), list.title, {}, Buttons::Ok, Icon::None, 0, {}, list.place};
    for (const QStringList& r : list.rows) s.options << r.join(u'|');
    shown_.append(s);
    if (script_.empty()) {
        fail(QStringLiteral("unscripted pick list: ") + list.title);
        return -1;
    }
    int a = script_.front();
    script_.pop_front();
    return a;
}

int ScriptedPrompter::choose(const Choice& choice)
{
    shown_.append({QStringLiteral("choice"), choice.title, choice.text, Buttons::Ok, Icon::None, 0, choice.options});
    if (script_.empty()) {
        fail(QStringLiteral("unscripted choice: %1 / %2").arg(choice.title, choice.text));
        return -1;
    }
    int a = script_.front();
    script_.pop_front();
    return a;
}

QString ScriptedPrompter::fileAnswer(const QString& kind, const FileDialog& dialog)
{
    shown_.append({kind, dialog.title, dialog.defaultName, Buttons::Ok, Icon::None, 0, {dialog.folder, dialog.extension}});
    fileDialogs_.append(dialog);
    // A queued empty path is a scripted cancel and raises no failure.
    if (files_.empty()) {
        fail(QStringLiteral("unscripted file dialog: %1").arg(dialog.title));
        return {};
    }
    QString path = files_.front();
    files_.pop_front();
    return path;
}

QString ScriptedPrompter::openFile(const FileDialog& dialog) { return fileAnswer(QStringLiteral("open"), dialog); }
QString ScriptedPrompter::saveFile(const FileDialog& dialog) { return fileAnswer(QStringLiteral("save"), dialog); }

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const Shown& s : shown_) out << s.text;
    return out;
}
