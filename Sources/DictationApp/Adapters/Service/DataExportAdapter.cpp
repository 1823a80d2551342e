/*
 * Both calls start a ProfileClient task and give it to completeOnMain, which awaits it and queues
 * the completion. The client goes along as shared owner, so the adapter itself may be destroyed
 * before the answer arrives.
 */
#include "Adapters/Service/DataExportAdapter.h"

#include "Adapters/Service/CompleteOnMain.h"
#include "Adapters/Service/ProfileClient.h"

namespace zorvi::app {

DataExportAdapter::DataExportAdapter(std::shared_ptr<ProfileClient> client)
    : m_client(std::move(client))
{ }

void DataExportAdapter::status(std::function<void(std::optional<ExportStatus>)> completion)
{
    completeOnMain(m_client, m_client->exportStatus(), std::move(completion));
}

void DataExportAdapter::request(std::function<void(ExportRequestAnswer)> completion)
{
    completeOnMain(m_client, m_client->requestExport(), std::move(completion));
}

} // namespace zorvi::app
