#include "data/dbrequest.h"

namespace data {

// The web data transport is built on the HTTPS client; until it is configured no request is sent.
QString TDBRequest::armo_request(TDBAction) const { return {}; }

QString TDBRequest::envio(TDBAction) { return {}; }

} // namespace data
