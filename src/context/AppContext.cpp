#include "context/AppContext.h"

#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"

#include <stdexcept>

AppContext::AppContext(const QString& workFolder, Prompter& prompter, Clock& clock, std::uint32_t seed)
    : folder(workFolder), random(seed), prompter_(&prompter), clock_(&clock),
      data_(std::make_unique<tables::DataSession>()), sql_(std::make_unique<sql::Connections>())
{
}

AppContext::~AppContext()
{
    data_->closeAll();
    sql_->disconnectAll();
}

int AppContext::runModal(QObject& window, const QString& name) const
{
    if (!modals_) throw std::logic_error("no modal runner set for " + name.toStdString());
    return modals_->run(window, name);
}
