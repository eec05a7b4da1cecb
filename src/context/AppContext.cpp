/*
 * Runs screens and programs registered under lower-cased names, and ties the data session and SQL
 * connections to the context's lifetime. An unknown name is logged and told to the operator
 * through the context's current prompter. A missing modal runner throws instead.
 */
#include "context/AppContext.h"

#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"

#include <QtGlobal>

#include <stdexcept>

namespace {

// What opening a name that nothing registered shows, as the side bar always did.
void tellUnregistered(AppContext& ctx, const QString& name)
{
    qWarning("nothing registered under %s", qUtf8Printable(name));
    ctx.prompter().tell(QStringLiteral("작업중지"), QStringLiteral("사용할 수 없는 메뉴입니다."));
}

}  // namespace

QStringList ScreenRegistry::names() const
{
    // QHash keeps no order, so sorting makes the list repeatable.
    QStringList n = openers_.keys();
    n.sort();
    return n;
}

QStringList ProgramRegistry::names() const
{
    QStringList n = programs_.keys();
    n.sort();
    return n;
}

bool ScreenRegistry::open(const QString& name, AppContext& ctx) const
{
    auto it = openers_.constFind(name.toLower());
    if (it == openers_.cend()) {
        tellUnregistered(ctx, name);
        return false;
    }
    (*it)(ctx);
    return true;
}

QVariant ProgramRegistry::run(const QString& name, AppContext& ctx, const QStringList& args) const
{
    auto it = programs_.constFind(name.toLower());
    if (it == programs_.cend()) {
        tellUnregistered(ctx, name);
        return {};
    }
    // A program may itself return an invalid value, so only has() tells an unknown name apart.
    return (*it)(ctx, args);
}

// The prompter and clock are kept as pointers and must outlive the context.
AppContext::AppContext(const QString& workFolder, Prompter& prompter, Clock& clock, std::uint32_t seed)
    : folder(workFolder), random(seed), prompter_(&prompter), clock_(&clock),
      data_(std::make_unique<tables::DataSession>()), sql_(std::make_unique<sql::Connections>())
{
}

AppContext::~AppContext()
{
    // Work areas close while the SQL connections still exist.
    data_->closeAll();
    sql_->disconnectAll();
}

int AppContext::runModal(QObject& window, const QString& name) const
{
    if (!modals_) throw std::logic_error("no modal runner set for " + name.toStdString());
    return modals_->run(window, name);
}
