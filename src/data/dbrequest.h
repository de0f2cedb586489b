#pragma once
// Request builder and sender of the web data service.
#include <QString>
#include <QStringList>

namespace data {

enum TDBAction { DbConnect, DbActive, DbExecSql };

class TDBRequest {
public:
    QString Host;
    QString Alias;
    QString Usuario;
    QString Password;
    QStringList Sql;

    // The request text of one action.
    QString armo_request(TDBAction accion) const;
    // Sends the request of one action and returns the answer text (empty when the transfer failed).
    QString envio(TDBAction accion);
};

} // namespace data
