/*
 * Defines the two shared connection texts and empties both on request.
 */
#include "databook/working_connections.h"

namespace ff {

QString gFieldMapConnection;
QString gLayoutLinkConnection;

void ResetWorkingConnections()
{
    gFieldMapConnection.clear();
    gLayoutLinkConnection.clear();
}

} // namespace ff
