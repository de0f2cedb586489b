#pragma once
// The validity of the trade records: the application-wide switch of the list fillers, their date
// lines and the validity columns of a table.
#include "data/base.h"
#include "data/consulta.h"

#include <QDateTime>
#include <QStringList>

namespace records
{

// The validity switch: list fillers add their validity lines only while it is on. The program
// never turns it on; it exists so that the lists behave as the shared catalogue expects.
bool validez_activa();
void set_validez_activa(bool activa);

// "and desde<=" / "and hasta>=" lines for a positive date while the switch is on, else none.
QStringList lineas_vigencia(const QDateTime& fecha_vigencia, const QString& prefijo = QString());

// Validity columns of a table: "desde"/"hasta" added, every row back-filled from 20000101 to
// 20400101 (this statement's error ends the caller's construction), then the index.
void agrego_columnas_vigencia(data::Base& b, const QString& tabla, const QString& indice);
void agrego_columnas_vigencia(data::Consulta& q, const QString& tabla, const QString& indice);

} // namespace records
