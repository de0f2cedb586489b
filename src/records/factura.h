#pragma once
// Commercial invoices (table D0000002) with their lines and attached certificates: an invoice as a
// value, and the store that reads and writes it.
#include "data/base.h"
#include "data/opcion.h"
#include "records/avance.h"
#include "records/certificados_factura.h"
#include "records/items_factura.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace records
{

struct Factura {
    int codigo = 0; // 0: not stored yet
    int proveedor = 0;
    QString numero;
    int metval = 1; // column tipoval
    int plaz_credi = 0;
    double porc_credi = 0;
    bool proforma = false;
    int moneda = 0;
    QString condicion;
    QString condicion_dna; // "VAL": with a value declaration
    QDateTime fecha = QDateTime(QDate::currentDate(), QTime(0, 0));
    QString lugar;
    int pago = 0;
    bool saldo = true; // quantities remain to be dispatched
    double gastos = 0;
    double seguro = 0;
    double flete = 0;
    double monto_d = 0;
    QString imagenrade;
    QString hashrade;
    int MSDOCGRLID = 0;
    int financia = 0;
    double vcomisi = 0, vcorret = 0, venv_embal = 0, incorpo = 0, herram = 0, consum = 0, pres_biser = 0,
           pago_indir = 0, vder_licen = 0, prod_reven = 0, vgas_carde = 0, vgas_eposi = 0, vint_deven = 0,
           votr_gasto = 0, vasi_tecni = 0, vder_aduan = 0;
    QString destinotto;
    QString tipo_dna; // written only by seteo_tipo_dna
    int ordinal = 0;
    std::vector<ItemFactura> items;
    std::vector<CertificadoFactura> certificados;
};

// An invoice of a supplier as its list shows it.
struct FacturaDeProveedor {
    int codigo = 0;
    QString numero;
    QDateTime fecha;
    int moneda = 0;
    double total = 0; // as doy_total gives it
};

class Facturas
{
public:
    // Brings D0000002, D0000003 and the certificate table DUA00189 up to date.
    explicit Facturas(data::Conexion* db);

    // Header, lines with their registrations and values, and certificates.
    std::optional<Factura> leo(int cod, const Avance& avance = {});
    // The header only.
    std::optional<Factura> leo_cabezal(int cod);
    // Writes the header, then its lines with their registrations, then its certificates, in one
    // transaction (the caller's when one is open); a new invoice gets its code. A new header whose
    // supplier already has an invoice with this number, or whose inserted row cannot be told apart
    // from another one when read back by number and supplier, raises data::ErrorBaseDatos: its lines
    // are never attached to a header that may not be theirs.
    void guardo(Factura& f, const Avance& avance = {});
    // The same as guardo, the lines written in multi-row inserts of at most por_sentencia lines.
    void guardo_en_bloque(Factura& f, const Avance& avance, int por_sentencia);
    // The header only (no ordinal, seguro before monto_d); same refusals as guardo.
    void guardo_cabezal(Factura& f);

    // Code of supplier prov's invoice numbered num (other than cod_a_validar when positive), or 0.
    int doy_codigo(int prov, const QString& num, int cod_a_validar);
    // The lines' values with their additions and deductions, plus freight, insurance and expenses.
    double doy_total(int cod);
    double doy_total_items(int cod);
    double doy_total_cantidad(int cod);
    // A header's column: empty, 0 or the zero date when there is no such invoice.
    QString doy_numero(int cod);
    QDateTime doy_fecha_factura(int cod);
    int doy_codigo_proveedor(int cod);
    QString doy_nro_rade(int cod);
    QString doy_condicion(int cod);
    int doy_moneda(int cod);
    bool tiene_dec_valor(int cod);
    bool es_proforma(int cod);

    // Deletes the header and its lines.
    void bajo_factura(int cod);
    void marco_saldo(int cod, bool sald);
    void seteo_tipo_dna(int cf, const QString& tipo_dna);
    // The balance flag from the quantities dispatched (D0000005): "F" once they reach the invoiced
    // ones. Then tells pos.
    void actualizar_saldo(int cf, int pos, const Avance& avance);
    // actualizar_saldo for every invoice (of the supplier), telling the share done.
    void actualizar_todos_los_saldos(const Avance& avance);
    void actualizar_por_proveedor(int cp, const Avance& avance);

    // The supplier's invoice numbers, newest first, each entry's code the invoice's; only those with a
    // balance when sin_afectar.
    std::vector<data::Opcion> numeros(int prov, bool sin_afectar);
    // The supplier's invoices between two dates, by date; moneda 0: in every currency.
    std::vector<FacturaDeProveedor> de_proveedor(int cod, int moneda, const QDateTime& desde,
                                                 const QDateTime& hasta);

    // A line's column, or 0.
    double doy_cant_total_item(int cf, int it);
    int doy_mercaderia_del_item(int cf, int it);
    int doy_pais_origen(int cf, int it);
    // The line's value with its additions and deductions per unit (undivided without a quantity).
    double doy_valor_unitario_item(int cf, int it);
    // The line's quantity less what other customs operations dispatched of it.
    double doy_cant_saldo_item(const QString& operacion, int cf, int it);
    bool tiene_facturas_afectadas(int cod_prov);
    // A line not dispatched or dispatched in part, or lines dispatched by more than one operation.
    bool factura_parcializada(int cf);

private:
    void escribo_cabezal(Factura& f, bool completo);
    void actualizo_saldos(const QStringList& lineas, const Avance& avance);
    // The text of one column of invoice cod's header.
    QString columna_de_factura(const QString& campo, int cod);

    data::Base m_base;
    ItemsFactura m_items;
    CertificadosFactura m_certificados;
};

// One invoice's figures inside a customs operation.
struct FacturaOperacion {
    int codigo = 0;
    int Proveedor = 0;
    QString cond;
    double vgastos = 0;
    double vflete = 0;
    double vseguro = 0;
    double vMonto_d = 0;
    QString numero_fact;
    QString NroRade;
    double total_factura = 0;
    double prec_factu = 0;
    double arbitraje = 0;
    double pago_indir = 0;
    bool dec_valor = false;

    double coef() const { return (vgastos + vflete + vseguro) / total_factura; }
};

} // namespace records
