#pragma once
// Commercial invoices (table D0000002) with their lines and attached certificates.
#include "data/consulta.h"
#include "data/listas.h"
#include "records/certificados_factura.h"
#include "records/items_factura.h"

#include <QDateTime>
#include <functional>
#include <memory>

namespace records
{

class Factura
{
public:
    // Brings D0000002, D0000003 and the certificate table DUA00189 up to date.
    explicit Factura(data::Conexion* db);
    ~Factura();

private:
    std::unique_ptr<data::Consulta> cons1;     // balance updates
    std::unique_ptr<data::Consulta> cons_temp; // never created

public:
    std::unique_ptr<data::Consulta> cons;
    int codigo = 0;
    int proveedor = 0;
    QString numero;
    int metval = 1; // column tipoval
    int plaz_credi = 0;
    double porc_credi = 0;
    bool proforma = false;
    int moneda = 0;
    QString condicion;
    QString condicion_dna;
    QDateTime fecha;
    QString lugar;
    int pago = 0;
    bool saldo = true;
    double gastos = 0;
    double seguro = 0;
    double flete = 0;
    double monto_d = 0;
    QString imagenrade;
    QString hashrade;
    int MSDOCGRLID = 0;
    std::unique_ptr<records::ItemsFactura> items;
    std::unique_ptr<CertificadosFactura> certificados;
    int financia = 0;
    double vcomisi = 0, vcorret = 0, venv_embal = 0, incorpo = 0, herram = 0, consum = 0, pres_biser = 0,
           pago_indir = 0, vder_licen = 0, prod_reven = 0, vgas_carde = 0, vgas_eposi = 0, vint_deven = 0,
           votr_gasto = 0, vasi_tecni = 0, vder_aduan = 0;
    QString destinotto;
    QString Tipo_Dna; // written only by seteo_tipo_dna
    int Ordinal = 0;

    void inicializo();
    // Code of supplier prov's invoice numbered num (other than cod_a_validar when positive), or 0.
    int doy_codigo(int prov, const QString& num, int cod_a_validar);

    // Writes the header, then its lines with their registrations, then its certificates, in one
    // transaction (the caller's when one is open). A new header whose supplier already has an invoice
    // with this number, or whose inserted row cannot be told apart from another one when read
    // back by number and supplier, raises data::ErrorBaseDatos: its lines are never attached to
    // a header that may not be theirs.
    void salvo(const Avance& avance);
    // The same as salvo, the lines written in multi-row inserts of at most por_sentencia lines.
    void salvo_en_bloque(const Avance& avance, int por_sentencia);
    // The header only (no ordinal, seguro before monto_d); same refusals as salvo.
    void salvo_cabezal();

    // Loads header, lines (with registration values when consulta) and certificates.
    bool cargo(int cod, bool consulta, const Avance& avance);
    bool cargo_cabezal(int cod);

    double doy_total(int cod);
    double doy_total_items(int cod);
    double doy_total_cantidad(int cod);
    QString doy_numero(int cod);
    QDateTime doy_fecha_factura(int cod);
    int doy_codigo_proveedor(int cod);
    QString doy_NroRade(int cod);
    QString doy_condicion(int cod);
    int doy_moneda(int cod);
    bool tiene_dec_valor(int cod);
    bool es_proforma(int cod);
    void bajo_factura(int cod);
    void bajo_items();
    void marco_saldo(int cod, bool sald);
    void seteo_tipo_dna(int cf, const QString& tipoDna);
    void actualizar_saldo(int cf, int pos, const Avance& avance);
    void actualizar_todos_los_saldos(const Avance& avance);
    void actualizar_por_proveedor(int cp, const Avance& avance);
    // Invoice numbers of the supplier, newest first, each with its code as the entry's object.
    void cargo_combo(data::Lista& combo, int prov, bool sin_afectar);
    double doy_cant_total_item(int cf, int it);
    int doy_Mercaderia_del_item(int cf, int it);
    int doy_pais_origen(int cf, int it);
    double doy_valor_unitario_item(int cf, int it);
    double doy_cant_saldo_item(const QString& operacion, int cf, int it);
    bool tiene_facturas_afectadas(int cod_prov);
    bool factura_parcializada(int cf);
    // Rows: number, date "dd/MM/yyyy", currency name (through nombre_moneda; the code when none
    // is given), total with two decimals. moneda 0: every currency.
    void listo_facXprov(int cod, data::Filas& lista, int moneda, const QDateTime& desde,
                        const QDateTime& hasta, const std::function<QString(int)>& nombre_moneda = {});

private:
    void escribo_cabezal(bool completo);
    void leo_cabezal();
    void actualizo_saldos(const QStringList& lineas, const Avance& avance);
    // The text of one column of invoice cod's header.
    QString columna_de_factura(const QString& campo, int cod);
};

// One invoice's figures inside a customs operation.
class FacturaOperacion
{
public:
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
